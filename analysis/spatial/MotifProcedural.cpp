// The procedural motif analyser of interactive runs.
#include "analysis/spatial/MotifAnalysis.h"

#include "analysis/numeric/Rounding.h"
#include "analysis/spatial/LocalPeaks.h"

#include <cstddef>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rg {

namespace {

using spatial_detail::FindLocalPeaks;

// Indices of start peak, valley and end peak; the heights and length are derived from them by
// Refresh and go stale when the indices or the heights they were read from change.
struct MotifRecord {
    int start = 0, valley = 0, end = 0;
    double h1 = 0.0, h2 = 0.0, t = 0.0, length = 0.0;  // µm
};

// Heights, count and spacing passed together, so the same motif steps run on the measured profile
// and on the upper envelope.
struct Profile {
    const double* z;
    int n;
    double spacing;  // µm
};

// h1 and h2 are the valley's depths below the start and end peaks and t the smaller; start 100,
// end 180 at 0.5 µm spacing gives a length of 40 µm.
void Refresh(MotifRecord& m, const double* z, double spacing) {
    m.h1 = z[m.start] - z[m.valley];
    m.h2 = z[m.end] - z[m.valley];
    m.t = std::min(m.h1, m.h2);
    m.length = spacing * (m.end - m.start);
}

// 5 % of the mean range of the whole windows of half A; false when no window can be formed.
bool Threshold(const double* z, int n, double aMM, double spacing, double* threshold) {
    // aMM × 500 is half of A in µm, so w is that half in points: A = 0.1 mm at 0.5 µm gives 100
    // points, and n = 1050 then gives 10 windows with the last 50 points left out. A mean range of
    // 2 µm makes the threshold 0.1 µm.
    const int w = RoundHalfAway(aMM * 500.0 / spacing);
    if (w <= 2) return false;
    const int windows = n / w;
    if (windows < 1) return false;  // shorter than one window: no mean range to take
    double sum = 0.0;
    for (int k = 0; k < windows; ++k) {
        const double* p = z + static_cast<long long>(k) * w;
        double high = p[0], low = p[0];
        for (int i = 1; i < w; ++i) {
            high = std::max(high, p[i]);
            low = std::min(low, p[i]);
        }
        sum += high - low;
    }
    *threshold = 0.05 * (sum / windows);
    return true;
}

// A peak too close in height to the valley before (or else after) it loses that valley and itself.
void DiscardSmallExtremes(const double* z, int n, std::vector<char>& peaks, std::vector<char>& valleys,
                          double threshold) {
    std::vector<int> before;  // marked valleys passed so far, nearest last
    int nextValley = 0;
    // Valleys still marked are stacked as the walk passes them, so after a peak and its previous
    // valley go, the next peak is compared with the valley before that. Peaks before the first
    // valley are never tested, and the walk stops at the first peak with no valley after it.
    for (int i = 0; i < n; ++i) {
        if (valleys[i]) before.push_back(i);
        if (!peaks[i] || before.empty()) continue;
        // nextValley only moves forward; a valley cleared in the else branch is stepped over
        // because its mark is gone.
        nextValley = std::max(nextValley, i + 1);
        while (nextValley < n && !valleys[nextValley]) ++nextValley;
        if (nextValley >= n) break;
        const int previous = before.back();
        if (z[i] - z[previous] < threshold) {
            valleys[previous] = 0;
            before.pop_back();
            peaks[i] = 0;
        } else if (z[i] - z[nextValley] < threshold) {
            valleys[nextValley] = 0;
            peaks[i] = 0;
        }
    }
}

// Peak, next valley, next peak; the end peak starts the next motif. The valley search begins
// right after a peak for every motif, so a valley next to its peak is not passed over.
std::vector<MotifRecord> BuildMotifs(const Profile& p, const std::vector<char>& peaks,
                                     const std::vector<char>& valleys) {
    std::vector<MotifRecord> motifs;
    int i = 0;
    while (i < p.n && !peaks[i]) ++i;
    // Peaks met before a valley are skipped, so of two peaks with no valley between them only the
    // first starts a motif; a trailing peak with no valley and later peak forms none.
    while (i < p.n) {
        int v = i + 1;
        while (v < p.n && !valleys[v]) ++v;
        int e = v + 1;
        while (e < p.n && !peaks[e]) ++e;
        if (e >= p.n) break;
        MotifRecord m;
        m.start = i;
        m.valley = v;
        m.end = e;
        Refresh(m, p.z, p.spacing);
        motifs.push_back(m);
        i = e;
    }
    return motifs;
}

// The shared peak must not be higher than both outer peaks, the span must stay within the limit
// when checked, and the depth from the lower valley must be at least each t, with one t at most 60
// % of it. Peaks 5, 3, 5 with valleys 2 and 1 give t = 1 and 2 and a depth of 4; 1 ≤ 2.4, so they
// combine.
bool CanCombine(const MotifRecord& a, const MotifRecord& b, const double* z, double limitUM, bool checkLength) {
    const double common = z[a.end];
    if (common > z[a.start] && common > z[b.end]) return false;
    if (checkLength && a.length + b.length > limitUM) return false;
    const double v = std::min(z[a.valley], z[b.valley]);
    const double combined = std::min(z[a.start] - v, z[b.end] - v);
    if (combined < a.t || combined < b.t) return false;
    return a.t <= 0.6 * combined || b.t <= 0.6 * combined;
}

// The shared peak drops out and the lower valley is kept, the second motif's on equal heights.
MotifRecord Combined(const MotifRecord& a, const MotifRecord& b, const Profile& p) {
    MotifRecord m;
    m.start = a.start;
    m.end = b.end;
    m.valley = p.z[a.valley] < p.z[b.valley] ? a.valley : b.valley;
    Refresh(m, p.z, p.spacing);
    return m;
}

// Neighbours combine under the four ISO conditions; after a combination the walk steps back one
// motif, which a stack does in one pass.
std::vector<MotifRecord> CombineMotifs(const std::vector<MotifRecord>& in, std::size_t first, std::size_t last,
                                       const Profile& p, double limitUM, bool checkLength) {
    std::vector<MotifRecord> out;
    out.reserve(last - first + 1);
    // Each new motif is merged with the top of the stack while the test passes, so one combination
    // can allow the one before it; first..last must be a valid range.
    for (std::size_t k = first; k <= last; ++k) {
        out.push_back(in[k]);
        while (out.size() >= 2 && CanCombine(out[out.size() - 2], out.back(), p.z, limitUM, checkLength)) {
            const MotifRecord m = Combined(out[out.size() - 2], out.back(), p);
            out.pop_back();
            out.back() = m;
        }
    }
    return out;
}

// A short motif falling to its end peak, followed within A by a motif ending higher than its
// start: that group combines without the length condition, and replaces the motifs if it shrinks.
std::vector<MotifRecord> CombineMotifGroups(const std::vector<MotifRecord>& in, const Profile& p, double limitUM) {
    std::vector<MotifRecord> out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const MotifRecord& m = in[i];
        std::size_t groupEnd = i;
        // A group starts only at a motif shorter than A that ends lower than it starts, and
        // reaches the first later motif ending above that start, unless the span from m.start
        // exceeds A first.
        if (m.length < limitUM && p.z[m.end] < p.z[m.start]) {
            for (std::size_t j = i + 1; j < in.size(); ++j) {
                if (p.spacing * (in[j].end - m.start) > limitUM) break;
                if (p.z[in[j].end] > p.z[m.start]) {
                    groupEnd = j;
                    break;
                }
            }
        }
        if (groupEnd > i) {
            std::vector<MotifRecord> group = CombineMotifs(in, i, groupEnd, p, limitUM, false);
            // Motifs 4 to 6 are replaced only if they combine into one or two, and the scan then
            // resumes at 7; otherwise motif 4 is kept and motif 5 may start its own group.
            if (group.size() < groupEnd - i + 1) {
                out.insert(out.end(), group.begin(), group.end());
                i = groupEnd + 1;
                continue;
            }
        }
        out.push_back(m);
        ++i;
    }
    return out;
}

double MaxMotifHeight(const std::vector<MotifRecord>& motifs) {
    double best = motifs.front().h1;
    for (const auto& m : motifs) best = std::max({best, m.h1, m.h2});
    return best;
}

double MeanMotifHeight(const std::vector<MotifRecord>& motifs) {
    double sum = 0.0;
    for (const auto& m : motifs) sum += (m.h1 + m.h2) / 2.0;
    return sum / motifs.size();
}

double MeanMotifLength(const std::vector<MotifRecord>& motifs) {
    double sum = 0.0;
    for (const auto& m : motifs) sum += m.length;
    return sum / motifs.size();
}

// The sum of squares is divided by the count, not by the count less one.
void MeanAndDeviation(const std::vector<double>& v, double* mean, double* sigma) {
    double sum = 0.0;
    for (double x : v) sum += x;
    *mean = sum / v.size();
    double sq = 0.0;
    for (double x : v) sq += (x - *mean) * (x - *mean);
    *sigma = std::sqrt(sq / v.size());
}

// The line through (a, z[a]) and (b, z[b]) at index at: a = 10, b = 20 with heights 1 and 3 gives
// 2 at 15. Equal ends return z[a].
double LineAt(const double* z, int a, int b, int at) {
    if (b == a) return z[a];
    return z[a] + (z[b] - z[a]) * (at - a) / static_cast<double>(b - a);
}

// Shared peaks far above the line through their two valleys are lowered, then valleys far below
// the line through their two peaks are raised (mean + 0.65 sigma of the respective heights).
void TruncateMotifs(std::vector<MotifRecord>& motifs, std::vector<double>& zc, double spacing) {
    constexpr double kFactor = 0.65;
    // Only peaks shared by two motifs are tested, so the outer start and end peaks are never
    // lowered.
    if (motifs.size() >= 2) {
        std::vector<double> heights;
        for (std::size_t i = 0; i + 1 < motifs.size(); ++i) {
            const int peak = motifs[i].end;
            heights.push_back(zc[peak] - LineAt(zc.data(), motifs[i].valley, motifs[i + 1].valley, peak));
        }
        double mean = 0.0, sigma = 0.0;
        MeanAndDeviation(heights, &mean, &sigma);
        const double limit = mean + kFactor * sigma;
        for (std::size_t i = 0; i + 1 < motifs.size(); ++i) {
            const int peak = motifs[i].end;
            const double line = LineAt(zc.data(), motifs[i].valley, motifs[i + 1].valley, peak);
            if (zc[peak] > line + limit) zc[peak] = line + limit;
        }
    }
    // Valley depths are taken from lines through the peaks as already lowered.
    std::vector<double> depths;
    for (const auto& m : motifs) depths.push_back(LineAt(zc.data(), m.start, m.end, m.valley) - zc[m.valley]);
    double mean = 0.0, sigma = 0.0;
    MeanAndDeviation(depths, &mean, &sigma);
    const double limit = mean + kFactor * sigma;
    for (const auto& m : motifs) {
        const double line = LineAt(zc.data(), m.start, m.end, m.valley);
        if (zc[m.valley] < line - limit) zc[m.valley] = line - limit;
    }
    // R, AR and the draw lists then use the truncated heights.
    for (auto& m : motifs) Refresh(m, zc.data(), spacing);
}

void FillDrawList(const std::vector<MotifRecord>& motifs, const double* z, double x0, double spacing,
                  MotifDrawList& list) {
    list.count = 0;
    for (const auto& m : motifs) {
        if (list.count + 4 > list.room) break;  // the list ends at a whole motif
        // The points run down from the start peak to the valley height, across to the end and up
        // to the end peak, so the valley's own position is not drawn.
        const double xs = (x0 + spacing * m.start) * 0.001, xe = (x0 + spacing * m.end) * 0.001;
        const double px[4] = {xs, xs, xe, xe};
        const double pz[4] = {z[m.start], z[m.valley], z[m.valley], z[m.end]};
        for (int k = 0; k < 4; ++k) {
            list.x[list.count] = px[k];
            list.z[list.count] = pz[k];
            ++list.count;
        }
    }
    list.valid = true;
}

} // namespace

void ComputeMotifs(const double* z, int n, double spacingUM, double x0UM, double aMM, double bMM,
                   MotifResults& results, MotifDrawList& roughness, MotifDrawList& waviness) {
    // Flags are cleared first, so each early return leaves every result invalid; the draw lists
    // are not touched.
    results.valid.fill(false);
    if (n < 3 || !(spacingUM > 0.0)) return;
    const Profile original{z, n, spacingUM};
    std::vector<char> peaks = FindLocalPeaks(z, n, 1.0);
    std::vector<char> valleys = FindLocalPeaks(z, n, -1.0);
    double threshold = 0.0;
    if (!Threshold(z, n, aMM, spacingUM, &threshold)) return;
    DiscardSmallExtremes(z, n, peaks, valleys, threshold);
    std::vector<MotifRecord> motifs = BuildMotifs(original, peaks, valleys);
    if (motifs.empty()) return;
    const double limitA = aMM * 1000.0;
    motifs = CombineMotifGroups(motifs, original, limitA);
    motifs = CombineMotifs(motifs, 0, motifs.size() - 1, original, limitA, true);

    // Rx comes from the motifs before truncation, R and AR from those after it.
    results.value[kMotifRx] = MaxMotifHeight(motifs);
    std::vector<double> zc(z, z + n);  // truncation works on a copy
    TruncateMotifs(motifs, zc, spacingUM);
    FillDrawList(motifs, zc.data(), x0UM, spacingUM, roughness);
    results.value[kMotifR] = MeanMotifHeight(motifs);
    results.value[kMotifAR] = MeanMotifLength(motifs);
    results.valid[kMotifR] = results.valid[kMotifRx] = results.valid[kMotifAR] = true;

    // Upper envelope: straight lines through the roughness motif peaks, out to both ends.
    std::vector<double> envelope(static_cast<std::size_t>(n));
    // When the first start is 0 or the last end is n − 1, a knot repeats and LineAt returns the
    // height there for that one-point segment.
    std::vector<int> knots{0};
    for (const auto& m : motifs) knots.push_back(m.start);
    knots.push_back(motifs.back().end);
    knots.push_back(n - 1);
    for (std::size_t k = 0; k + 1 < knots.size(); ++k)
        for (int i = knots[k]; i <= knots[k + 1]; ++i) envelope[i] = LineAt(zc.data(), knots[k], knots[k + 1], i);

    const Profile upper{envelope.data(), n, spacingUM};
    // The envelope gets no height discrimination and no group pass, only the general combination
    // with limit B.
    const std::vector<char> wPeaks = FindLocalPeaks(envelope.data(), n, 1.0);
    const std::vector<char> wValleys = FindLocalPeaks(envelope.data(), n, -1.0);
    std::vector<MotifRecord> wMotifs = BuildMotifs(upper, wPeaks, wValleys);
    // Without waviness motifs the roughness results stay valid and the waviness ones invalid.
    if (wMotifs.empty()) return;
    wMotifs = CombineMotifs(wMotifs, 0, wMotifs.size() - 1, upper, bMM * 1000.0, true);
    double high = envelope[wMotifs.front().start], low = envelope[wMotifs.front().valley];
    for (const auto& m : wMotifs) {
        high = std::max({high, envelope[m.start], envelope[m.end]});
        low = std::min(low, envelope[m.valley]);
    }
    results.value[kMotifW] = MeanMotifHeight(wMotifs);
    results.value[kMotifAW] = MeanMotifLength(wMotifs);
    results.value[kMotifWx] = MaxMotifHeight(wMotifs);
    results.value[kMotifWte] = high - low;
    results.valid[kMotifW] = results.valid[kMotifAW] = results.valid[kMotifWx] = results.valid[kMotifWte] = true;
    FillDrawList(wMotifs, envelope.data(), x0UM, spacingUM, waviness);
}

} // namespace rg
