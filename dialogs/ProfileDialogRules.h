#pragma once
// The rules of the profile, axis and information dialogs, apart from their widgets: which region
// edits a kind enables, the unit switches of the axis dialogs, the texts of the area-to-profile
// conversion and the choice of the data-set list. Plain C++, checked without a display.
#include "importers/ReaderCall.h"

#include <string>

namespace rg {

// The three lengths of the Profile Region dialog that a region kind lets the user edit.
struct RegionFieldStates {
    bool leftDiscard = false;
    bool validLength = false;
    bool rightDiscard = false;
};
// Kinds 0 .. 4 as the dialog's radio buttons; any other value (none chosen) enables both discards.
RegionFieldStates RegionFieldsEnabled(int kind);

// Lengths along the profile in mm or in, heights in µm or µin.
const char* LengthUnitText(bool metric);
const char* HeightUnitText(bool metric);

// The X-axis dialog's Metric switch: both limits converted from the unit the dialog was in.
void SwitchXAxisUnits(bool wasMetric, double& maximum, double& minimum);
// The Y-axis dialog's Metric switch: both limits and the grid spacing.
void SwitchYAxisUnits(bool wasMetric, double& maximum, double& minimum, double& spacing);

// What the area-to-profile dialog shows of a file, and the ranges of its two indexes.
struct AreaToProfileTexts {
    std::string heading;  // group title, '&' doubled so that it is no mnemonic
    std::string version, identification, createDate, modificationDate;
    std::string points, profiles;                          // "%d"
    std::string xScale, yScale, zScale;                    // "%.6lf" µm
    std::string zResolution;                               // "%.3lf" µm, or "Unknown"
    std::string compression, dataType;                     // "%d"
    int profileIndexMaximum = 1;                           // 1 .. profiles (at least 1)
    int rowIndexMaximum = 1;                               // 1 .. points (at least 1)
};
AreaToProfileTexts DescribeAreaToProfile(const AreaToProfileRequest& request);

// A text shown as a group title or label: '&' doubled.
std::string WithoutMnemonics(const std::string& text);

// The data-set list's answer: the selected row, or -1 (Cancel) when no row of the list is selected.
int DataSetChoice(int selectedRow, int itemCount);

} // namespace rg
