#pragma once
// A document with a scripted host and a fake profile loader that hands back a prepared profile.
#include "analysis/document/RugolithDoc.h"
#include "platform/core/ScriptedHost.h"
#include "tests/support/WholeCatalogue.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rg::testing {

struct FakeProfile {
    std::vector<double> heights;
    double spacingUM = 10.0;
    std::optional<int> reportedCount;  // none: the number of heights
    bool accept = true;
};

struct DocFixture {
    std::unique_ptr<CRugolithDoc> doc = std::make_unique<CRugolithDoc>();
    ScriptedHost host;
    FakeProfile profile;
    int loaderCalls = 0;
    ProfileLoadRequest lastRequest{};
    double tipRadiusSeenByLoader = 0.0;

    DocFixture() {
        doc->SetHost(&host);
        // The analysis tests look at every parameter of the catalogue.
        test::SelectWholeCatalogue(*doc);
        doc->services.loadProfileByExtension = [this](const ProfileLoadRequest& r) {
            ++loaderCalls;
            lastRequest = r;
            tipRadiusSeenByLoader = *r.tipRadiusMM;
            if (!profile.accept) return false;
            const int n = static_cast<int>(profile.heights.size());
            for (int i = 0; i < n && i < r.maxPoints; ++i) r.heights[i] = profile.heights[i];
            *r.count = profile.reportedCount.value_or(n);
            *r.spacingUM = profile.spacingUM;
            *r.identification = "fake profile";
            return true;
        };
    }
    ~DocFixture() { doc.reset(); }

    // n points of a tilted sine at the given spacing.
    void MakeProfile(int n, double spacingUM = 10.0) {
        profile.heights.resize(n);
        for (int i = 0; i < n; ++i) profile.heights[i] = 5.0 + 0.002 * i + 1.5 * std::sin(0.05 * i);
        profile.spacingUM = spacingUM;
    }

    bool Load(const std::string& path = "/data/profile.prf") { return doc->LoadFile(path); }
};

} // namespace rg::testing
