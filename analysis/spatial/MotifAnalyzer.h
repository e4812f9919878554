#pragma once
// The motif analyser object of job runs (and of interactive runs with UseWXMotif): extremes as
// an alternating list of peaks and valleys, four combination passes, truncation at
// mean + 1.65 sigma, and waviness motifs from the roughness peaks.
#include "analysis/spatial/MotifTypes.h"

#include "analysis/numeric/LargeArray.h"

#include <vector>

namespace rg {

struct MotifExtreme {
    int index = 0;
    double z = 0.0;  // µm
    bool peak = false;
};

class CMotifAnalyzer {
public:
    void SetProfile(const double* z, int n, double spacingUM);
    // Limits in µm. False when the profile yields too few extremes, a combination fails, or
    // more than the room of the truncation record would have to be moved.
    bool Run(double aUM, double bUM, bool shortMotifCombination);

    // Results in µm; kMotifMarker where no step set a value.
    double R = kMotifMarker, Rx = kMotifMarker, AR = kMotifMarker;
    double W = kMotifMarker, Wx = kMotifMarker, AW = kMotifMarker, Wte = kMotifMarker;
    // The extremes of the roughness and waviness motifs (consecutive duplicates dropped).
    std::vector<MotifExtreme> roughnessExtremes, wavinessExtremes;

    static constexpr int kTruncationRoom = 20000;

private:
    using List = std::vector<MotifExtreme>;
    double X(const MotifExtreme& e) const { return X(e.index); }
    double X(int index) const { return spacing_ * static_cast<double>(index); }
    double Threshold(double aUM) const;
    List FindExtremes() const;
    void Discriminate(List& list, double threshold) const;
    bool Combine(List& list, double lower, double upper, bool shortMotifCombination) const;
    bool Truncate(List& list, double limit);
    void MotifStatistics(const List& list, double fromUM, double toUM, double* meanHeight, double* meanSpan) const;
    List WavinessFromRoughness(const List& roughness, double aUM) const;
    static List WithoutDuplicates(const List& list);

    // A copy of the heights (truncation moves some and puts them back); positions are index ×
    // spacing, formed where they are read.
    LargeArray<double> heights_;
    double* z_ = nullptr;
    int n_ = 0;
    double spacing_ = 0.0;
    struct Moved {
        int index;
        double z;
    };
    std::vector<Moved> truncated_;
};

} // namespace rg
