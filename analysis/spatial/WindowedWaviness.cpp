#include "analysis/spatial/WindowedWaviness.h"
#include "analysis/numeric/ArrayHelpers.h"

#include "analysis/numeric/ParallelParts.h"
#include "analysis/numeric/Rounding.h"
#include "analysis/spatial/SpatialSupport.h"
#include "analysis/spatial/WindowHulls.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cmath>
#include <vector>

namespace rg {

namespace {

using spatial_detail::SweepProgress;

const double kPi = 4.0 * std::atan(1.0);

double MinutesOfArc(double slope) { return std::atan(slope) * 180.0 / kPi * 60.0; }

// The window length in points, limited to n - 1 (n >= 2).
int WindowPoints(int n, double spacingMM, double windowMM) {
    const int w = RoundHalfAway(windowMM / spacingMM);
    return w > n - 1 ? n - 1 : w;
}

// The least-squares slope against the index of every window of w points, from sums that slide
// one point at a time and are recomputed afresh at every block start so that rounding cannot pile up.
class SlidingLine {
public:
    SlidingLine(const double* z, int w) : z_(z), w_(w) {
        const double wd = w;
        si_ = wd * (wd - 1.0) / 2.0;
        sii_ = (wd - 1.0) * wd * (2.0 * wd - 1.0) / 6.0;
    }
    void Restart(int s) {
        s0_ = 0.0;
        s1_ = 0.0;
        for (int i = 0; i < w_; ++i) {
            s0_ += z_[s + i];
            s1_ += static_cast<double>(i) * z_[s + i];
        }
        s_ = s;
    }
    void Advance() {  // to the window starting one point later
        const double entering = z_[s_ + w_];
        s0_ += entering - z_[s_];
        s1_ += w_ * entering - s0_;
        ++s_;
    }
    double Slope() const { return (s1_ - si_ * s0_ / w_) / (sii_ - si_ * si_ / w_); }

private:
    const double* z_;
    int w_;
    int s_ = 0;
    double si_, sii_, s0_ = 0.0, s1_ = 0.0;
};

// Range of the detrended window z[s .. s + w - 1] with the indices of its highest point (first
// of equals) and lowest point (first of equals among the points that are not a new maximum).
double DetrendedRange(const double* z, int s, int w, std::vector<double>& work, int* peak, int* valley) {
    work.resize(static_cast<std::size_t>(w));
    RemoveLinearTrend(z + s, w, work.data());
    double high = work[0], low = work[0];
    int hi = 0, lo = 0;
    for (int i = 1; i < w; ++i) {
        if (work[i] > high) {
            high = work[i];
            hi = i;
        } else if (work[i] < low) {
            low = work[i];
            lo = i;
        }
    }
    *peak = s + hi;
    *valley = s + lo;
    return high - low;
}

} // namespace

bool RemoveLinearTrend(const double* z, int n, double* out) {
    double slope = 0.0, intercept = 0.0;
    if (!FitLineByIndex(z, n, slope, intercept)) return false;
    for (int i = 0; i < n; ++i) out[i] = z[i] - (slope * i + intercept);
    return true;
}

bool ParamWseg(const double* z, int n, double spacingMM, double windowMM, Host* host, double* value,
               double* locationMM) {
    return ParamWsegInParts(z, n, spacingMM, windowMM, host, value, locationMM, ParallelPartsFor(n));
}

bool ParamWsegInParts(const double* z, int n, double spacingMM, double windowMM, Host* host, double* value,
                      double* locationMM, int parts) {
    *value = 0.0;
    *locationMM = 0.0;
    if (n < 2 || !(spacingMM > 0.0)) return false;
    const int w = WindowPoints(n, spacingMM, windowMM);
    if (w < 2) return false;  // nothing to detrend
    const int windows = n - w;
    SweepProgress progress(host, "Calculating Wseg...", windows);

    // Blocks of w points: a window starting in block k is a suffix of block k plus a prefix of
    // block k + 1. The suffix hulls are built once per block and peeled off point by point.
    // Blocks share nothing, so runs of blocks are scanned at once; each run keeps its first
    // widest window, and the runs are compared in order, as one scan over all blocks would.
    struct Widest {
        double range = -9.9e100;
        int start = -1;
    };
    const int blocks = (windows + w - 1) / w;
    parts = std::clamp(parts, 1, blocks);
    std::vector<Widest> widest(static_cast<std::size_t>(parts));
    std::atomic<long long> scanned{0};
    RunInParallelParts(blocks, parts, [&](int part, int firstBlock, int lastBlock) {
        spatial_detail::HullArena arena(2 * spatial_detail::SuffixHull::ArenaBytes(w) +
                                        2 * spatial_detail::PrefixHull::ArenaBytes(w));
        spatial_detail::SuffixHull upper(arena), lower(arena);
        spatial_detail::PrefixHull nextUpper(arena), nextLower(arena);
        SlidingLine line(z, w);
        double best = -9.9e100;
        int bestStart = -1;
        for (int blockStart = firstBlock * w; blockStart < lastBlock * w && blockStart < windows; blockStart += w) {
            const int blockEnd = blockStart + w;  // exclusive, at most n - 1
            upper.Reset(z, 1.0, w);
            lower.Reset(z, -1.0, w);
            for (int j = blockEnd - 1; j >= blockStart; --j) {
                upper.AddLeft(j);
                lower.AddLeft(j);
            }
            nextUpper.Reset(z, 1.0, w);
            nextLower.Reset(z, -1.0, w);
            line.Restart(blockStart);
            for (int s = blockStart; s < blockEnd && s < windows; ++s) {
                if (s > blockStart) line.Advance();
                const double b = line.Slope();
                int p = upper.ArgMax(b);
                double high = z[p] - b * (p - s);
                int v = lower.ArgMax(-b);
                double low = z[v] - b * (v - s);
                if (!nextUpper.Empty()) {
                    const int p2 = nextUpper.ArgMax(b);
                    const double h2 = z[p2] - b * (p2 - s);
                    if (h2 > high) high = h2;
                    const int v2 = nextLower.ArgMax(-b);
                    const double l2 = z[v2] - b * (v2 - s);
                    if (l2 < low) low = l2;
                }
                if (high - low > best) {
                    best = high - low;
                    bestStart = s;
                }
                upper.UndoLeft();
                lower.UndoLeft();
                nextUpper.AddRight(s + w);
                nextLower.AddRight(s + w);
                // The progress window belongs to the caller's thread: it shows the windows of all parts.
                if (part == 0) progress.Done(scanned.load(std::memory_order_relaxed) + (s - blockStart) + 1);
            }
            scanned.fetch_add(std::min(blockEnd, windows) - blockStart, std::memory_order_relaxed);
        }
        widest[static_cast<std::size_t>(part)] = {best, bestStart};
    });
    progress.Done(windows);
    double best = -9.9e100;
    int bestStart = -1;
    for (const Widest& run : widest) {
        if (run.start >= 0 && run.range > best) {
            best = run.range;
            bestStart = run.start;
        }
    }
    if (bestStart < 0) return false;  // heights that are not numbers
    // Value and location are those of the plain detrending of the winning window.
    std::vector<double> work;
    int peak = 0, valley = 0;
    *value = DetrendedRange(z, bestStart, w, work, &peak, &valley);
    *locationMM = (peak + valley) * 0.5 * spacingMM;
    return true;
}

bool ParamLargestLocalSlope(const double* z, int n, double spacingMM, double windowMM, Host* host, double* value,
                            double* locationMM) {
    *value = 0.0;
    *locationMM = 0.0;
    if (n < 2 || !(spacingMM > 0.0)) return false;
    const int w = WindowPoints(n, spacingMM, windowMM);
    const int windows = n - w;
    SweepProgress progress(host, "Calculating Wseg...", windows);
    if (w < 2) {  // every fit of fewer than two points has slope 0
        progress.Done(windows);
        return true;
    }
    const double stepUM = spacingMM * 1000.0;
    SlidingLine line(z, w);
    double best = 0.0;
    int bestStart = -1;
    for (int s = 0; s < windows; ++s) {
        if (s % w == 0) line.Restart(s);
        else line.Advance();
        const double slope = std::fabs(line.Slope() / stepUM);
        if (slope > best) {
            best = slope;
            bestStart = s;
        }
        progress.Done(s + 1);
    }
    if (bestStart >= 0) {
        // The value reported is the plain fit of the winning window.
        std::vector<double> x(static_cast<std::size_t>(w));
        for (int i = 0; i < w; ++i) x[i] = spacingMM * i * 1000.0;
        double slope = 0.0, intercept = 0.0;
        spatial_detail::FitLineSums(x.data(), z + bestStart, w, &slope, &intercept);
        best = std::fabs(slope);
        *locationMM = spacingMM * (w * 0.5 + bestStart);
    }
    *value = MinutesOfArc(best);
    return true;
}

bool ParamLargestChordSlope(const double* z, int n, double spacingMM, double windowMM, Host* host, double* value,
                            double* locationMM) {
    *value = 0.0;
    *locationMM = 0.0;
    if (n < 2 || !(spacingMM > 0.0)) return false;
    const int w = WindowPoints(n, spacingMM, windowMM);
    if (w < 1) return false;  // no chord to span
    const int windows = n - w;
    SweepProgress progress(host, "Calculating Wseg...", windows);
    const double span = spacingMM * w * 1000.0;
    double best = 0.0;
    for (int s = 0; s < windows; ++s) {
        const double slope = std::fabs(z[s + w] - z[s]) / span;
        if (slope > best) {
            best = slope;
            *locationMM = spacingMM * (w * 0.5 + s);
        }
        progress.Done(s + 1);
    }
    *value = MinutesOfArc(best);
    return true;
}

} // namespace rg
