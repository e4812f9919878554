#include "analysis/spatial/MotifAnalyzer.h"

#include <cstddef>
#include <algorithm>
#include <cmath>

namespace rg {

namespace {

double Depth(const MotifExtreme& a, const MotifExtreme& v, const MotifExtreme& b) {
    return std::min(a.z - v.z, b.z - v.z);
}

const MotifExtreme& LowerValley(const MotifExtreme& v1, const MotifExtreme& v2) { return v1.z < v2.z ? v1 : v2; }

// The merge test of two neighbouring motifs p1 v1 p2 and p2 v2 p3 shared by passes 2 and 3: the
// middle peak is not above both outer peaks, neither motif is deeper than the combination, and
// the middle peak stands at most 0.6 × reference above one of the valleys.
bool DepthsAllowMerge(const MotifExtreme& p1, const MotifExtreme& v1, const MotifExtreme& p2,
                      const MotifExtreme& v2, const MotifExtreme& p3, double reference) {
    if (p2.z > p1.z && p2.z > p3.z) return false;
    const double low = std::min(v1.z, v2.z);
    const double combined = std::min(p1.z - low, p3.z - low);
    if (std::max(Depth(p1, v1, p2), Depth(p2, v2, p3)) > combined) return false;
    return std::min(p2.z - v1.z, p2.z - v2.z) <= 0.6 * reference;
}

double CombinedDepth(const MotifExtreme& p1, const MotifExtreme& v1, const MotifExtreme& v2, const MotifExtreme& p3) {
    const double low = std::min(v1.z, v2.z);
    return std::min(p1.z - low, p3.z - low);
}

// Replaces the last two motifs on the stack (p1 v1 p2 v2 p3) by p1, the lower valley, p3.
template <typename Stack>
void MergeTop(Stack& s) {
    const auto p3 = s[s.size() - 1];
    const auto v2 = s[s.size() - 2];
    const auto v1 = s[s.size() - 4];
    const auto low = v1.first.z < v2.first.z ? v1 : v2;
    s.resize(s.size() - 4);
    s.push_back(low);
    s.push_back(p3);
}

} // namespace

void CMotifAnalyzer::SetProfile(const double* z, int n, double spacingUM) {
    n_ = std::max(n, 0);
    z_ = heights_.Ensure(static_cast<std::size_t>(n_));
    std::copy(z, z + n_, z_);
    spacing_ = spacingUM;
}

double CMotifAnalyzer::Threshold(double aUM) const {
    // Windows [k A/2, (k+1) A/2) along x; only windows the profile runs past count.
    const double width = aUM / 2.0;
    if (!(width > 0.0) || n_ == 0) return 0.0;
    double sum = 0.0;
    int windows = 0;
    long long current = static_cast<long long>(std::floor(X(0) / width));
    double high = z_[0], low = z_[0];
    for (int i = 1; i < n_; ++i) {
        const long long k = static_cast<long long>(std::floor(X(i) / width));
        if (k != current) {
            sum += high - low;
            ++windows;
            current = k;
            high = low = z_[i];
        } else {
            high = std::max(high, z_[i]);
            low = std::min(low, z_[i]);
        }
    }
    return windows > 0 ? 0.05 * (sum / windows) : 0.0;
}

CMotifAnalyzer::List CMotifAnalyzer::FindExtremes() const {
    List list;
    const int n = n_;
    if (n < 2) return list;
    list.push_back({0, z_[0], true});
    bool seekPeak = false;
    if (z_[0] <= z_[1]) {
        list.push_back({0, z_[0], false});
        seekPeak = true;
    }
    for (int i = 1; i < n - 1; ++i) {
        if (seekPeak && z_[i] > z_[i - 1] && z_[i] > z_[i + 1]) {
            list.push_back({i, z_[i], true});
            seekPeak = false;
        } else if (!seekPeak && z_[i] < z_[i - 1] && z_[i] < z_[i + 1]) {
            list.push_back({i, z_[i], false});
            seekPeak = true;
        }
    }
    if (!seekPeak) list.push_back({n - 1, z_[n - 1], false});
    list.push_back({n - 1, z_[n - 1], true});
    return list;
}

void CMotifAnalyzer::Discriminate(List& list, double threshold) const {
    // One pass from the left over the peaks between two valleys; a peak too close in height to
    // either valley goes, with the higher of the two valleys.
    List out;
    out.reserve(list.size());
    std::size_t i = 0;
    out.push_back(list[i++]);
    while (i < list.size()) {
        const MotifExtreme& e = list[i];
        if (e.peak && out.size() >= 2 && !out.back().peak && i + 1 < list.size() && !list[i + 1].peak) {
            const MotifExtreme& before = out.back();
            const MotifExtreme& after = list[i + 1];
            if (e.z - before.z < threshold || e.z - after.z < threshold) {
                if (before.z > after.z) {
                    out.back() = after;  // keeps the lower valley in the place of the higher
                }
                i += 2;
                continue;
            }
        }
        out.push_back(e);
        ++i;
    }
    list.swap(out);
}

bool CMotifAnalyzer::Combine(List& list, double lower, double upper, bool shortMotifCombination) const {
    if (list.size() < 3) return false;
    // Pass 0: motifs shorter than the lower limit go with their valley; the higher peak stays.
    if (shortMotifCombination) {
        List out{list[0]};
        for (std::size_t k = 1; k + 1 < list.size(); k += 2) {
            out.push_back(list[k]);
            out.push_back(list[k + 1]);
            while (out.size() >= 3 && X(out.back()) - X(out[out.size() - 3]) < lower) {
                const MotifExtreme higher = out.back().z > out[out.size() - 3].z ? out.back() : out[out.size() - 3];
                out.resize(out.size() - 3);
                out.push_back(higher);
            }
        }
        list.swap(out);
        if (list.size() < 3) return false;
    }

    // Pass 1: neighbours combine while they span less than the upper limit and their middle peak
    // lies strictly below both outer peaks. Each entry remembers its place in the list before.
    using Entry = std::pair<MotifExtreme, std::size_t>;
    std::vector<Entry> stack{{list[0], 0}};
    for (std::size_t k = 1; k + 1 < list.size(); k += 2) {
        stack.push_back({list[k], k});
        stack.push_back({list[k + 1], k + 1});
        while (stack.size() >= 5) {
            const auto& p1 = stack[stack.size() - 5].first;
            const auto& p2 = stack[stack.size() - 3].first;
            const auto& p3 = stack[stack.size() - 1].first;
            if (!(X(p3) - X(p1) < upper && p2.z < p1.z && p2.z < p3.z)) break;
            MergeTop(stack);
        }
    }

    // Pass 2: inside every motif of pass 1 the motifs it was made of are merged again from the
    // left while the depth test holds against the depth of the pass-1 motif; where the test
    // fails the pass-1 motif splits there.
    List second{stack[0].first};
    for (std::size_t m = 0; m + 2 < stack.size(); m += 2) {
        const std::size_t from = stack[m].second, to = stack[m + 2].second;
        if (to - from <= 2) {
            second.push_back(stack[m + 1].first);
            second.push_back(stack[m + 2].first);
            continue;
        }
        const double reference = Depth(stack[m].first, stack[m + 1].first, stack[m + 2].first);
        MotifExtreme valley = list[from + 1], end = list[from + 2];
        for (std::size_t k = from + 2; k < to; k += 2) {
            const MotifExtreme& v2 = list[k + 1];
            const MotifExtreme& p3 = list[k + 2];
            const MotifExtreme& p1 = second.back();
            if (DepthsAllowMerge(p1, valley, end, v2, p3, reference)) {
                valley = LowerValley(valley, v2);
                end = p3;
            } else {
                second.push_back(valley);
                second.push_back(end);
                valley = v2;
                end = p3;
            }
        }
        second.push_back(valley);
        second.push_back(end);
    }

    // Pass 3: over the whole list, neighbours merge while the ISO conditions hold.
    std::vector<Entry> third{{second[0], 0}};
    for (std::size_t k = 1; k + 1 < second.size(); k += 2) {
        third.push_back({second[k], k});
        third.push_back({second[k + 1], k + 1});
        while (third.size() >= 5) {
            const auto& p1 = third[third.size() - 5].first;
            const auto& v1 = third[third.size() - 4].first;
            const auto& p2 = third[third.size() - 3].first;
            const auto& v2 = third[third.size() - 2].first;
            const auto& p3 = third[third.size() - 1].first;
            if (X(p3) - X(p1) > upper) break;
            if (!DepthsAllowMerge(p1, v1, p2, v2, p3, CombinedDepth(p1, v1, v2, p3))) break;
            MergeTop(third);
        }
    }
    list.clear();
    for (const auto& e : third) list.push_back(e.first);
    return list.size() >= 5;
}

bool CMotifAnalyzer::Truncate(List& list, double limit) {
    for (std::size_t k = 1; k + 1 < list.size(); ++k) {
        MotifExtreme& e = list[k];
        const MotifExtreme& a = list[k - 1];
        const MotifExtreme& b = list[k + 1];
        const double dx = X(b) - X(a);
        const double line = dx == 0.0 ? (a.z + b.z) / 2.0 : a.z + (b.z - a.z) * (X(e) - X(a)) / dx;
        double moved = e.z;
        if (e.peak && e.z - line > limit) moved = line + limit;
        if (!e.peak && line - e.z > limit) moved = line - limit;
        if (moved == e.z) continue;
        if (static_cast<int>(truncated_.size()) >= kTruncationRoom) return false;
        truncated_.push_back({e.index, z_[e.index]});
        e.z = moved;
        z_[e.index] = moved;
    }
    return true;
}

void CMotifAnalyzer::MotifStatistics(const List& list, double fromUM, double toUM, double* meanHeight,
                                     double* meanSpan) const {
    double heightSum = 0.0, spanSum = 0.0;
    int halves = 0, motifs = 0;
    for (std::size_t k = 0; k + 2 < list.size(); k += 2) {
        const double span = X(list[k + 2]) - X(list[k]);
        if (!(span > fromUM && span <= toUM)) continue;
        heightSum += std::fabs(list[k].z - list[k + 1].z) + std::fabs(list[k + 2].z - list[k + 1].z);
        halves += 2;
        spanSum += span;
        ++motifs;
    }
    *meanHeight = motifs > 0 ? heightSum / halves : kMotifMarker;
    *meanSpan = motifs > 0 ? spanSum / motifs : kMotifMarker;
}

CMotifAnalyzer::List CMotifAnalyzer::WavinessFromRoughness(const List& roughness, double aUM) const {
    List peaks;
    for (const auto& e : roughness)
        if (e.peak) peaks.push_back(e);
    List out;
    if (peaks.size() < 2) return out;
    out.push_back({peaks[0].index, peaks[0].z, true});
    bool seekPeak = false;
    if (!(peaks[0].z > peaks[1].z)) {
        out.push_back({peaks[0].index, peaks[0].z, false});
        seekPeak = true;
    }
    // Roughness position of every peak, to find the valleys around it.
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < roughness.size(); ++k)
        if (roughness[k].peak) at.push_back(k);
    for (std::size_t j = 1; j + 1 < peaks.size(); ++j) {
        const MotifExtreme& p = peaks[j];
        if (X(p) - X(peaks[j - 1]) > aUM) {
            // The end of a long roughness motif stays, with the valley after it. When a valley is
            // sought, the valley before it comes first, so peaks and valleys keep alternating.
            if (!seekPeak) {
                const MotifExtreme& before = roughness[at[j] - 1];
                out.push_back({before.index, before.z, false});
            }
            out.push_back({p.index, p.z, true});
            const MotifExtreme& after = roughness[at[j] + 1];
            out.push_back({after.index, after.z, false});
            seekPeak = true;
            continue;
        }
        const bool higher = p.z > peaks[j - 1].z && p.z > peaks[j + 1].z;
        const bool lower = p.z < peaks[j - 1].z && p.z < peaks[j + 1].z;
        if (seekPeak && higher) {
            out.push_back({p.index, p.z, true});
            seekPeak = false;
        } else if (!seekPeak && lower) {
            out.push_back({p.index, p.z, false});
            seekPeak = true;
        }
    }
    const MotifExtreme& last = roughness.back();
    if (!seekPeak) out.push_back({last.index, last.z, false});
    out.push_back({last.index, last.z, true});
    return out;
}

CMotifAnalyzer::List CMotifAnalyzer::WithoutDuplicates(const List& list) {
    List out;
    for (const auto& e : list)
        if (out.empty() || out.back().index != e.index || out.back().z != e.z) out.push_back(e);
    return out;
}

bool CMotifAnalyzer::Run(double aUM, double bUM, bool shortMotifCombination) {
    R = Rx = AR = W = Wx = AW = Wte = kMotifMarker;
    roughnessExtremes.clear();
    wavinessExtremes.clear();
    truncated_.clear();
    auto undoTruncation = [&] {
        for (auto it = truncated_.rbegin(); it != truncated_.rend(); ++it) z_[it->index] = it->z;
        truncated_.clear();
    };

    List rough = FindExtremes();
    if (rough.size() < 5) return false;
    Discriminate(rough, Threshold(aUM));
    if (!Combine(rough, 0.0, aUM, shortMotifCombination)) return false;

    // Largest depth and truncation limit over the halves of the motifs not longer than A.
    std::vector<double> halves;
    for (std::size_t k = 0; k + 2 < rough.size(); k += 2) {
        if (X(rough[k + 2]) - X(rough[k]) > aUM) continue;
        halves.push_back(std::fabs(rough[k].z - rough[k + 1].z));
        halves.push_back(std::fabs(rough[k + 2].z - rough[k + 1].z));
    }
    if (!halves.empty()) {
        double sum = 0.0, largest = 0.0;
        for (double h : halves) {
            sum += h;
            largest = std::max(largest, h);
        }
        const double mean = sum / halves.size();
        double sq = 0.0;
        for (double h : halves) sq += (h - mean) * (h - mean);
        Rx = largest;
        if (!Truncate(rough, mean + 1.65 * std::sqrt(sq / halves.size()))) {
            undoTruncation();
            R = Rx = AR = kMotifMarker;
            return false;
        }
    }
    MotifStatistics(rough, 0.0, aUM, &R, &AR);
    roughnessExtremes = WithoutDuplicates(rough);

    List wavy = WavinessFromRoughness(rough, aUM);
    const bool combined = wavy.size() >= 5 && Combine(wavy, aUM, bUM, shortMotifCombination);
    if (combined) {
        const int last = static_cast<int>(wavy.size()) - 1;
        if (last - 3 >= 2) {
            double largest = 0.0, high = wavy[2].z, low = wavy[2].z;
            for (int k = 2; k <= last - 3; ++k) {
                largest = std::max(largest, std::fabs(wavy[k].z - wavy[k + 1].z));
                high = std::max(high, wavy[k].z);
                low = std::min(low, wavy[k].z);
            }
            Wx = largest;
            Wte = high - low;
        }
    }
    MotifStatistics(wavy, aUM, bUM, &W, &AW);
    wavinessExtremes = WithoutDuplicates(wavy);
    undoTruncation();
    return true;
}

} // namespace rg
