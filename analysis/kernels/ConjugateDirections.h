#pragma once
// A start direction set for the Powell minimiser on a least-squares objective Σ e_i(p)². When two
// parameters change the residuals almost alike, the axis directions make Powell crawl along the
// narrow valley between them for hundreds of iterations; directions that are conjugate with
// respect to the Gauss–Newton matrix JᵀJ let it reach the bottom in a few.
#include <functional>

namespace rg {

// Writes the residuals e_0 … e_{count−1} of the parameters.
using ResidualFunction = std::function<void(const double* parameters, double* residuals)>;

// Direction i is the step along axis i plus the moves of the other parameters that take back what
// that step shares with them: the slopes are secants over ± one step, and the axes are handled
// strongest first, so every compensating move stays within the steps' own size. directions is the
// n × n matrix that PowellIterate takes (column i, elements directions[j·n + i]). False, with the
// plain axis steps written, when the residuals are not finite at the probes or memory is short.
bool ConjugateDirections(const ResidualFunction& residuals, int count, const double* parameters,
                         const double* steps, int n, double* directions);

} // namespace rg
