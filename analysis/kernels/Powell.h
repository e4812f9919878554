#pragma once
// Powell's direction-set minimiser without derivatives, line searches by bracketing and Brent's
// method. Shows the progress window "Optimization" and stops when the user cancels it.
#include "analysis/kernels/LineSearch.h"

#include <string>

namespace rg {

class Host;

inline constexpr int kPowellMaxIterations = 200;
inline constexpr double kPowellTiny = 1e-25;  // absolute term of the convergence test

// 1 when converged (2·|fp − f| ≤ ftol·(|fp| + |f|) + 1e−25 over one iteration), 0 when cancelled, after
// 200 iterations ("Too many interations.") or when the objective is not finite at the start
// point. On return the parameters hold the best point found (the start point in the last case).
// The initial steps are the lengths of the first search directions (one per parameter axis).
// host null: no progress window and no messages.
int PowellMinimize(const std::string& progressText, const Objective& objective, double* parameters,
                   const double* initialSteps, int n, double ftol, Host* host = nullptr);

// The iteration proper. directions is the n × n matrix whose column i (elements
// directions[j·n + i]) is search direction i; it is updated. iterations and minimum receive the
// iteration count and the objective at the returned point.
int PowellIterate(const std::string& progressText, double* parameters, double* directions, int n, double ftol,
                  int& iterations, double& minimum, const Objective& objective, Host* host = nullptr);

} // namespace rg
