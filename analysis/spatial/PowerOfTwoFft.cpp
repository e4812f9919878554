/*
 * Transforms re and im in place: a bit-reversal reorder, then stages of butterflies that double
 * the transform length, with twiddles read from one table at a stride, and the inverse divided by
 * N at the end. Both arrays must have the same length, a power of two. Fewer than two points are
 * left unchanged.
 */
#include "analysis/spatial/PowerOfTwoFft.h"

#include <cstddef>
#include <cmath>
#include <utility>

namespace rg::spatial_detail {

void PowerOfTwoFft(std::vector<double>& re, std::vector<double>& im, bool inverse) {
    const std::size_t n = re.size();
    if (n < 2) return;
    // j is i with its bits reversed, and swapping only when i < j exchanges each pair once; for n
    // = 8 that swaps 1 with 4 and 3 with 6.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    const double pi = 4.0 * std::atan(1.0);
    // Twiddles from a table of the largest stage, each computed directly (no recurrence drift).
    std::vector<double> c(n / 2), s(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const double angle = 2.0 * pi * static_cast<double>(k) / static_cast<double>(n);
        c[k] = std::cos(angle);
        s[k] = inverse ? std::sin(angle) : -std::sin(angle);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        // A stage of length len needs e^(∓2πik/len), which is table entry k·n/len, so every stage
        // reads the one table.
        const std::size_t half = len / 2, stride = n / len;
        for (std::size_t start = 0; start < n; start += len) {
            for (std::size_t k = 0; k < half; ++k) {
                const double wr = c[k * stride], wi = s[k * stride];
                const std::size_t a = start + k, b = a + half;
                const double tr = re[b] * wr - im[b] * wi;
                const double ti = re[b] * wi + im[b] * wr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
    if (inverse) {
        for (std::size_t i = 0; i < n; ++i) {
            re[i] /= static_cast<double>(n);
            im[i] /= static_cast<double>(n);
        }
    }
}

} // namespace rg::spatial_detail
