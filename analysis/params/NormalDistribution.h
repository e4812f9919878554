#pragma once
// The standard normal distribution and its inverse, for the probability plot and fits.

namespace rg {

// Phi(x) by Hart's double-precision approximation (West's form); 0 / 1 beyond |x| > 37.
double NormalCdf(double x);

// Wichura's AS 241 (PPND16). p >= 1 gives 9.9 and p <= 0 gives -9.9, the ends of the plot.
double InverseNormalCdf(double p);

} // namespace rg
