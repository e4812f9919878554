#pragma once
// Fixture files, one profile's worth of load outputs and local time fixed to
// UTC for the reader tests.
#include "importers/ProfileDispatcher.h"
#include "platform/core/FileIO.h"
#include "platform/core/ScriptedHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace rg::test {

// Date texts are local time: tests that compare them run in UTC.
class LocalTimeUtc : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

// The document's side of a load: buffers sized exactly to the limit, so that a reader writing
// past it shows up under the address sanitizer.
struct LoadTarget {
    explicit LoadTarget(int maxPoints = kMaxProfilePoints) : heights(static_cast<size_t>(maxPoints), -999.0), limit(maxPoints) {}

    ScriptedHost host;
    ImporterState state;
    ImportContext context{host, state, {}};
    std::vector<double> heights;
    int limit;
    std::string fileName = "file";
    double spacing = 0.0;
    int count = 0;
    std::string identification = "previous identification";
    std::string date = "previous date";
    double tipRadius = 0.5;
    bool tipApplied = true;

    bool Load(const std::filesystem::path& path, int recordIndex = -1) {
        lastPath = path;
        return LoadProfileByExtension(path, fileName, heights.data(), spacing, count, identification, date, limit,
                                      tipRadius, tipApplied, false, recordIndex, context);
    }
    // Calls one reader directly with the same outputs.
    bool Read(ProfileReader reader, const std::filesystem::path& path) {
        ProfileReadCall call{path,   fileName, heights.data(), spacing,    count, identification, date,
                             limit,  false,    tipRadius,      tipApplied, -1,    context,        {}};
        return reader(call);
    }
    // A reader's own text, without the name of the file that a load puts before it ("<name>: ").
    std::string ReaderText(size_t i) const {
        if (i >= host.messages.size()) return {};
        const std::string& text = host.messages[i].text;
        const std::string named = lastPath.filename().string() + ": ";
        return text.rfind(named, 0) == 0 ? text.substr(named.size()) : text;
    }
    std::string LastMessage() const { return host.messages.empty() ? std::string() : ReaderText(host.messages.size() - 1); }
    std::filesystem::path lastPath;
    // From now on the load runs unattended; what the host logs lands in logged.
    void RunUnattended() {
        host.SetUnattendedPredicate([] { return true; });
        host.SetUnattendedLog([this](const std::string& text) { logged.push_back(text); });
    }
    std::vector<std::string> logged;
};

// The name the text readers' tests use.
using UtcTest = LocalTimeUtc;

} // namespace rg::test
