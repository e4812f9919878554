/*
 * Removes a fitted form from the raw heights: a mean, a least-squares line, an orthogonal
 * polynomial, or a line whose vertical residual is smoothed by the spline filter. x of index i is
 * i × spacing, in µm. The line and polynomial fits use only every step-th point that is not
 * excluded, but the form and residual are written at every index. RemoveLineSplineForm builds on
 * RemoveLineForm and the spline filter. Memory failures are caught as std::bad_alloc, reported
 * through NoteShortOfMemory and returned as false.
 */
#include "analysis/form/LineForms.h"

#include "analysis/form/FormGeometry.h"
#include "analysis/form/PolynomialFit.h"
#include "analysis/kernels/SplineFilter.h"
#include "analysis/numeric/AsideFailure.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

namespace {

// FitLine over the fit set of CollectFitSet (x = i × spacing, z = the height) without collecting
// it: the same sums over the same points in the same order, so the same line.
bool FitLineOverFitSet(const double* raw, int count, int step, const FormExclusion& exclusion, double spacingUM,
                       double& slope, double& intercept) {
    slope = 0.0;
    intercept = 0.0;
    const int s = EffectiveStep(step);
    // The offset 0.0 and factor 1.0 match the arguments RemovePolynomialForm passes to
    // CollectFitSet, so both paths form x and z the same way.
    const auto forEachPoint = [&](auto visit) {
        for (int i = 0; i < count; i += s) {
            if (exclusion.Excludes(i)) continue;
            visit(i * spacingUM + 0.0, raw[i] * 1.0);
        }
    };
    // Two passes, means first and then centred sums, so that sxx is summed from small differences
    // rather than from large squared x. Example: (0, 1) and (1, 3) give means 0.5 and 2, sxx 0.5,
    // sxz 1, slope 2 and intercept 1.
    int n = 0;
    double mx = 0.0, mz = 0.0;
    forEachPoint([&](double x, double z) {
        mx += x;
        mz += z;
        ++n;
    });
    if (n < 2) return false;
    mx /= n;
    mz /= n;
    double sxx = 0.0, sxz = 0.0;
    forEachPoint([&](double x, double z) {
        const double dx = x - mx;
        sxx += dx * dx;
        sxz += dx * (z - mz);
    });
    // The !(…) form also rejects a NaN sxx. When all fitted x are equal, for example with spacing
    // 0, sxx is 0 and the fit fails.
    if (!(sxx > 0.0)) return false;
    slope = sxz / sxx;
    intercept = mz - mx * slope;
    return std::isfinite(slope) && std::isfinite(intercept);
}

} // namespace

bool RemoveMeanForm(const double* raw, double* form, double* residual, int count, int /*step*/, double spacingUM,
                    double& workingSpacingUM, double& meanUM) {
    meanUM = 0.0;
    if (count <= 0) return false;  // 0/0 would report a NaN mean as success
    double sum = 0.0;
    // Every point enters the mean; the step is not used.
    for (int i = 0; i < count; ++i) sum += raw[i];
    const double mean = sum / count;
    for (int i = 0; i < count; ++i) {
        form[i] = mean;
        residual[i] = raw[i] - mean;
    }
    meanUM = mean;
    workingSpacingUM = spacingUM;
    return true;
}

bool RemoveLineForm(const double* raw, double* form, double* residual, int count, int step, double spacingUM,
                    double& workingSpacingUM, double& slope, double& interceptUM, bool verticalResidual,
                    const FormExclusion& exclusion, FormWorkspace* /*ws: the fit needs no work arrays*/) {
    try {
        if (count < 2) return false;
        double m1 = 0.0, b = 0.0;
        if (!FitLineOverFitSet(raw, count, step, exclusion, spacingUM, m1, b)) return false;
        slope = m1;
        interceptUM = b;
        for (int i = 0; i < count; ++i) form[i] = i * spacingUM * m1 + b;
        if (verticalResidual) {
            for (int i = 0; i < count; ++i) residual[i] = raw[i] - form[i];
            workingSpacingUM = spacingUM;
            return true;
        }
        // The normal residual is the distance from (x_i, raw_i) to its foot on the line. It is
        // negative where the point lies on or below the line (form ≥ raw).
        for (int i = 0; i < count; ++i) {
            const double xi = i * spacingUM;
            double fx = 0.0, fz = 0.0;
            FootOfPerpendicular(xi, raw[i], fx, fz, m1, b);
            const double h = std::hypot(xi - fx, raw[i] - fz);
            residual[i] = form[i] >= raw[i] ? -h : h;
        }
        if (EffectiveStep(step) > 1) SubtractMean(residual, count);
        // This equals spacing·√(1 + m²), the length along the line for one index step; slope 1
        // gives spacing·√2.
        workingSpacingUM = spacingUM / std::cos(std::atan(m1));
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

bool RemovePolynomialForm(const double* raw, double* form, double* residual, int count, int step,
                          double spacingUM, double& workingSpacingUM, int order, double* coefficients,
                          int coefficientCapacity, const FormExclusion& exclusion, FormWorkspace* ws) {
    try {
        FormWorkspaceRef work(ws);
        // The order is clamped before the capacity check, so the capacity is compared with the
        // order actually fitted.
        order = std::clamp(order, 0, kMaxPolynomialOrder);
        if (!coefficients || coefficientCapacity < order + 1 || count < 1) return false;
        // The coefficients are zeroed first, so a fit that fails after this point leaves them at
        // 0.
        std::fill(coefficients, coefficients + order + 1, 0.0);
        double* x = work->Doubles(FormSlot::FitX, count);
        double* z = work->Doubles(FormSlot::FitZ, count);
        // m counts the collected points; FitOrthogonalPolynomial refuses an order ≥ m, and any
        // order above 0 when all collected x are equal.
        const int m = CollectFitSet(raw, count, step, exclusion, spacingUM, 0.0, 1.0, x, z);
        OrthogonalPolynomial fit;
        if (!FitOrthogonalPolynomial(x, z, m, order, fit, *work)) return false;
        fit.PowerCoefficients(coefficients);
        for (int i = 0; i < count; ++i) {
            form[i] = fit.Evaluate(i * spacingUM);
            residual[i] = raw[i] - form[i];
        }
        workingSpacingUM = spacingUM;
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

bool RemoveLineSplineForm(const double* raw, double* form, double* residual, int count, int /*step*/,
                          double spacingUM, double& workingSpacingUM, double cutoffMM, double& slope,
                          double& interceptUM, double& splineRangeUM, FormWorkspace* ws) {
    try {
        FormWorkspaceRef work(ws);
        double m1 = 0.0, b = 0.0, lineSpacing = spacingUM;
        // The line goes through every point with no exclusion and vertical residuals; its working
        // spacing is discarded.
        if (!RemoveLineForm(raw, form, residual, count, 1, spacingUM, lineSpacing, m1, b, true, FormExclusion{},
                            &*work))
            return false;
        int first = 0, last = 0, n = 0;
        // The filter writes the spline of the line's residual into form, replacing the line values
        // that RemoveLineForm left there.
        if (!SolveSplineFilter(residual, form, spacingUM, count, cutoffMM, first, last, n, 0.0, nullptr,
                               &work->Kernels()))
            return false;
        // The range is taken before the line is added back, so it is the spline's own range.
        const auto [lo, hi] = std::minmax_element(form, form + count);
        const double range = *hi - *lo;
        for (int i = 0; i < count; ++i) {
            form[i] += i * spacingUM * m1 + b;
            residual[i] = raw[i] - form[i];
        }
        // Only the residual is centred; form is not shifted, so form + residual differs from raw
        // by that mean.
        SubtractMean(residual, count);
        slope = m1;
        interceptUM = b;
        splineRangeUM = range;
        workingSpacingUM = spacingUM;
        return true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

} // namespace rg
