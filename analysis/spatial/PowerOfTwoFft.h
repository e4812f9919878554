#pragma once
// A small radix-2 complex FFT for the correlation length's autocorrelation (zero-padded, so
// any profile length works). Forward: X_k = sum x_j e^(-2 pi i jk/N); inverse divides by N.
#include <vector>

namespace rg::spatial_detail {

void PowerOfTwoFft(std::vector<double>& re, std::vector<double>& im, bool inverse);

} // namespace rg::spatial_detail
