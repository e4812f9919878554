/*
 * Counts how a height sequence meets fixed levels: high spots and valleys by single steps across
 * one level, peaks by a two-level band with an arming flag, and points inside a band. Peaks are
 * also turned into a count per centimetre.
 */
#include "analysis/params/CountParams.h"

namespace rg {

bool CountUpCrossings(const double* z, int n, double levelUm, double& value) {
    value = 0.0;
    if (n < 1) return false;
    // The first point counts only when strictly above the level, while later steps count on
    // reaching it.
    int count = z[0] > levelUm ? 1 : 0;
    for (int i = 0; i + 1 < n; ++i)
        if (z[i] < levelUm && z[i + 1] >= levelUm) ++count;
    value = count;
    return true;
}

int ValleyCountBelowLevel(const double* z, int n, double levelUm) {
    if (n < 1) return 0;
    int count = z[0] < levelUm ? 1 : 0;
    for (int i = 0; i + 1 < n; ++i)
        if (z[i] > levelUm && z[i + 1] <= levelUm) ++count;
    return count;
}

bool CountValleysBelowLevel(const double* z, int n, double levelUm, double& value) {
    value = 0.0;
    if (n < 1) return false;
    value = ValleyCountBelowLevel(z, n, levelUm);
    return true;
}

bool ParamPeakCount(const double* z, int n, double spacingMM, double bandWidthUm, double& value) {
    value = 0.0;
    if (!(spacingMM > 0.0)) return false;
    if (n < 2) return true;
    const double e = bandWidthUm * 0.5;
    bool armed = false;
    int peaks = 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (!armed) {
            // The arming step cannot count in the same pass, so one step from below −e to above +e
            // only arms.
            if (z[i] <= -e && -e < z[i + 1]) armed = true;
        } else if (z[i] <= e && e < z[i + 1]) {
            ++peaks;
            armed = false;
        }
    }
    // (n − 1)·spacingMM is the length in mm and ×10 gives per cm, so 3 peaks over 1 mm give 30.
    value = peaks / ((n - 1) * spacingMM) * 10.0;
    return true;
}

int CountInBand(const double* z, int n, double upperUm, double lowerUm) {
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (z[i] >= lowerUm && z[i] <= upperUm) ++count;
    return count;
}

} // namespace rg
