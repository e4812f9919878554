#pragma once
// Shared pieces of the shell tests: the offscreen application, temporary folders, a document
// loaded with a synthetic profile.
#include "analysis/document/RugolithDoc.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace rg::test {

// A 0700 temporary folder (the instance checker insists on one).
inline std::filesystem::path MakePrivateDir(QTemporaryDir& dir) {
    std::filesystem::path p = dir.path().toStdString();
    std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    return p;
}

// Lets the document load a synthetic profile: every path gives count heights of height(i) at
// the spacing (µm).
inline void UseSyntheticProfile(CRugolithDoc& doc, int count, double spacingUM, std::function<double(int)> height) {
    doc.services.loadProfileByExtension = [count, spacingUM, height](const ProfileLoadRequest& r) {
        for (int i = 0; i < count; ++i) r.heights[i] = height(i);
        *r.count = count;
        *r.spacingUM = spacingUM;
        *r.identification = "Synthetic";
        *r.dateText = "1 Jan 2026";
        return true;
    };
}

inline double Sine(int i, double amplitude, double wavelengthPoints) {
    return amplitude * std::sin(2.0 * 3.14159265358979323846 * i / wavelengthPoints);
}

} // namespace rg::test
