/*
 * Builds the whole sag table in memory and writes it in one atomic file write. The row count is
 * worked out once from length, spacing and type, so WriteSagTable can refuse a table that is too
 * large before any work is done and FormatSagTable can reserve room for it. Each row evaluates
 * AsphereSag at the vertex position and converts to inches only on output, while progress is
 * pumped into the host's window and the window is closed after the write.
 */
#include "output/SagTable.h"

#include "platform/core/FileIO.h"
#include "platform/core/Host.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <memory>

namespace rg {
namespace {

constexpr double kInchPerMm = 0.03937007874015748;
constexpr double kMmPerInch = 25.4;

// Type 1 starts at −L for a table across both sides; every other type starts at 0.
double Start(double lengthMM, int type) { return type == 1 ? -lengthMM : 0.0; }

// A row within this of L is the row at L: x0 + i·s lands a few ulps off.
double EndTolerance(double spacingMM) { return spacingMM * 1e-9; }

// The whole steps from x0 that land at or before L within the tolerance: L = 1, s = 0.3, type 0
// gives floor((1 + 3e-10) / 0.3) = 3, for rows at 0, 0.3, 0.6 and 0.9.
long long StepsToEnd(double lengthMM, double spacingMM, int type) {
    const double span = lengthMM - Start(lengthMM, type);
    return static_cast<long long>(std::floor((span + EndTolerance(spacingMM)) / spacingMM));
}

std::string Header(const SagTableRequest& r) {
    const AsphereDesign& d = r.design;
    const double c = d.CurvatureMM;
    const char* unit = r.metric ? "mm" : "in";
    std::string t = "ASPHERE PARAMETERS\n\n";
    t += "\nSPHERE\n";
    // A curvature this close to zero would give a huge or infinite radius through 1/c, so radius
    // and curvature both print as 0.
    if (std::fabs(c) >= 1e-100) {
        const double radius = r.metric ? 1.0 / c : (1.0 / c) * kInchPerMm;
        const double curvature = r.metric ? c : c * kMmPerInch;
        t += FormatC("Radius,           %17.12lf, %s\n", radius, unit);
        t += FormatC("Curvature,        %17.12lf, %s\n", curvature, unit);
    } else {
        t += FormatC("Radius,            %17.12lf, %s\n", 0.0, unit);
        t += FormatC("Curvature,         %17.12lf, %s\n", 0.0, unit);
    }
    t += "\nCONIC\n";
    t += FormatC("Constant(E),      %17.12lf\n", d.ConicFactor);
    t += FormatC("Coefficient(k),   %17.12lf\n", r.conicCoefficient);
    t += FormatC("Eccentricity(e),  %17.12lf\n", r.eccentricity);
    const int n = d.UsedCoefficients();
    t += FormatC(r.metric ? "\nPOLYNOMIAL,      %5d,     (1/mm^(n-1))\n" : "\nPOLYNOMIAL,      %5d,     (1/in^(n-1))\n", n);
    for (int i = 1; i <= n; ++i) {
        const double a = d.Coefficients[static_cast<std::size_t>(i - 1)];
        // A coefficient for x in mm times 25.4^(i−1) is the one for x in inches, since
        // (25.4·x)^(i−1) = 25.4^(i−1)·x^(i−1).
        t += FormatC("A%02d,               %21.12e\n", i, r.metric ? a : a * std::pow(kMmPerInch, i - 1));
    }
    t += "\n\nSAG TABLE\n\n";
    t += r.metric ? "\n            X(mm),            Z(mm)\n" : "\n            X(in),            Z(in)\n";
    return t;
}

} // namespace

long long SagTableRowCount(double lengthMM, double spacingMM, int type) {
    if (!(lengthMM > 0.0) || !(spacingMM > 0.0) || !std::isfinite(lengthMM) || !std::isfinite(spacingMM)) return -1;
    const double steps = std::floor((lengthMM - Start(lengthMM, type) + EndTolerance(spacingMM)) / spacingMM);
    // The negated test also catches NaN; 9e18 stays below LLONG_MAX (about 9.22e18), so the cast
    // and the +1 cannot overflow.
    if (!(steps < 9.0e18)) return -1;
    const long long rows = static_cast<long long>(steps) + 1;
    const double last = Start(lengthMM, type) + static_cast<double>(steps) * spacingMM;
    // One more row when the stepped rows stop short of L, for the row at L itself: in the 0.3
    // example the last step is 0.9 < 1, so the count is 3 + 1 + 1 = 5.
    return last < lengthMM - EndTolerance(spacingMM) ? rows + 1 : rows;
}

std::string FormatSagTable(const SagTableRequest& r, const std::function<void(int)>& progress) {
    std::string text = Header(r);
    const long long rows = SagTableRowCount(r.lengthMM, r.spacingMM, r.type);
    // With no valid length or spacing, only the header is returned.
    if (rows < 1) return text;
    const double L = r.lengthMM, s = r.spacingMM, x0 = Start(L, r.type);
    const double out = r.metric ? 1.0 : kInchPerMm;
    const AspherePosition vertex{};
    const auto row = [&](double x) {
        const double z = AsphereSag(x, vertex, r.design);
        text += FormatC("%s,%s\n", FormatC("%17.9lf", x * out), FormatC("%17.9lf", z * out));
    };
    text.reserve(text.size() + static_cast<std::size_t>(rows) * 36);
    const long long steps = StepsToEnd(L, s, r.type);
    int shown = 0;
    double last = x0;
    const double tolerance = EndTolerance(s);
    for (long long i = 0; i <= steps; ++i) {
        double x = x0 + static_cast<double>(i) * s;
        if (x > L - tolerance) x = L;  // a hair off L is the row at L
        row(x);
        last = x;
        // Percentage of the way from x0 to L; it is reported only when it has grown by 2 or more,
        // which limits the calls to about 50.
        const int p = static_cast<int>(std::lround((x - x0) * 100.0 / (L - x0)));
        if (progress && p > shown + 1) {
            progress(p);
            shown = p;
        }
    }
    // Adds the row at L when the steps stopped short of it: the fifth row, x = 1, in the 0.3
    // example.
    if (last < L) row(L);
    return text;
}

bool WriteSagTable(Host& host, const SagTableRequest& r) {
    const long long rows = SagTableRowCount(r.lengthMM, r.spacingMM, r.type);
    if (rows < 0 || rows > kSagTableRowLimit) {
        host.Show(kSagTableTooManyRowsText);
        return false;
    }
    std::unique_ptr<ProgressWindow> window = host.CreateProgress();
    window->Open(kSagTableProgressCaption, kSagTableProgressText);
    // Cancel only closes the window: the table is written to the end.
    const std::string text = FormatSagTable(r, [&](int p) {
        // Once the user has closed the window, no more progress is shown, but formatting still
        // runs to the end.
        if (!window->IsOpen()) return;
        window->PumpMessages();
        window->SetPos(p);
    });
    const bool written = WriteFileAtomically(r.path, text);
    // The window is closed here only when the user has not closed it already.
    if (window->IsOpen()) window->OnCancel();
    if (!written) host.Show(FormatC("Could not open: %s for writing.", r.path.filename().string()));
    return written;
}

} // namespace rg
