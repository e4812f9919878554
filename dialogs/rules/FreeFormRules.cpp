#include "dialogs/rules/FreeFormRules.h"

#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {
namespace {

constexpr double kInchPerMm = 0.03937007874015748;
constexpr double kMicroInchPerMicron = 39.37007874015748;

// atof can take "inf" and "nan"; a point must be a number.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

} // namespace

std::string NominalXText(double xMM, bool metric) {
    return metric ? FormatC("%.*lf", 4, xMM) : FormatC("%.*lf", 6, xMM * kInchPerMm);
}

std::string NominalZText(double zUM, bool metric) {
    return metric ? FormatC("%.*lf", 4, zUM) : FormatC("%.*lf", 3, zUM * kMicroInchPerMicron);
}

double NominalXFromText(const std::string& text, bool metric) {
    const double v = Finite(AtoF(text));
    return metric ? v : v * 25.4;
}

double NominalZFromText(const std::string& text, bool metric) {
    const double v = Finite(AtoF(text));
    return metric ? v : v * 0.0254;
}

int ReadTable(const std::function<NominalCell(int row, int column)>& cell, int rows, bool metric,
              std::vector<double>& xMM, std::vector<double>& zUM) {
    xMM.clear();
    zUM.clear();
    for (int row = 0; row < rows; ++row) {
        const NominalCell x = cell(row, 0);
        const NominalCell z = cell(row, 1);
        if (x.text.empty() || z.text.empty()) break;
        xMM.push_back(x.kept ? *x.kept : NominalXFromText(x.text, metric));
        zUM.push_back(z.kept ? *z.kept : NominalZFromText(z.text, metric));
    }
    return static_cast<int>(xMM.size());
}

int FreeFormFilterChoice(int storedType) {
    if (storedType == 1) return 1;
    if (storedType == 3) return 2;
    return 0;
}

int FreeFormFilterTypeFrom(int choice, int storedType, bool chosenByUser) {
    if (!chosenByUser) return storedType;
    if (choice == 1) return 1;
    if (choice == 2) return 3;
    return 99;
}

} // namespace rg
