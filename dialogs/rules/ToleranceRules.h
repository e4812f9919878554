#pragma once
// The limits a tolerance editor hands back, made consistent. The tolerance dialog speaks of a
// type (0 none, 1 upper limit only, 2 upper and lower limits); the tables keep two flags. Each
// table has its own rule for equal limits: bearing ratios part them by one percent inside
// 0..100, Htp rows widen the upper limit by 0.1, parameters leave them.
#include "analysis/document/ParameterTables.h"

namespace rg {

enum ToleranceType : int { kNoTolerance = 0, kUpperLimitOnly = 1, kUpperAndLower = 2 };

// The dialog's type for a row's two flags.
int ToleranceTypeOf(bool toleranced, bool bilateral);

// What the editor returned, in the units it was shown in.
struct ToleranceEdit {
    int type = kNoTolerance;
    double lower = 0.0;
    double upper = 0.0;
    bool highlight = false;
};

// A bearing-ratio row (limits in %): both limits clamped into 0..100 as typed; one-sided keeps
// lower 0; bilateral equal limits are parted (both 100: lower 99; else lower - 1 when not 0, which
// below 1 % leaves a lower limit under 0 that no ratio can reach; else upper 1) and crossed ones
// swapped. Type 0 keeps the bilateral flag.
void ApplyBearingRatioTolerance(const ToleranceEdit& edit, BearingRatioEntry& row);

// An Htp row; the edit is in µm (metric) or µin. One-sided sets lower 0; then, whatever the
// type, equal limits widen the upper by 0.1 and crossed ones are swapped, before the limits
// are stored in µm.
void ApplyHtpTolerance(const ToleranceEdit& edit, bool metric, HtpEntry& row);

// A parameter row; the edit is in the metric unit or, in imperial display, times InchFactor.
// Type 0 keeps BilateralTol; crossed bilateral limits are swapped, equal ones stay.
void ApplyParameterTolerance(const ToleranceEdit& edit, bool metric, ParameterEntry& row);

// The edit a row opens with, in display units.
ToleranceEdit BearingRatioToleranceEdit(const BearingRatioEntry& row);
ToleranceEdit HtpToleranceEdit(const HtpEntry& row, bool metric);
ToleranceEdit ParameterToleranceEdit(const ParameterEntry& row, bool metric);

} // namespace rg
