#pragma once
// Shared pieces of the shell tests: the offscreen application, temporary folders, a document
// loaded with a synthetic profile.
#include "analysis/document/RugolithDoc.h"
#include "app/RugolithApp.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rg::test {

// A 0700 temporary folder (the instance checker insists on one).
inline std::filesystem::path MakePrivateDir(QTemporaryDir& dir) {
    std::filesystem::path p = dir.path().toStdString();
    std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    return p;
}

// The program started with the command line: its default settings file and its instance files
// in the folder, the first activation done.
inline std::unique_ptr<CRugolithApp> StartApp(const std::string& commandLine, const std::filesystem::path& folder) {
    AppOptions options;
    options.frame.defaultSettingsPath = folder / "Rugolith.ini";
    auto app = std::make_unique<CRugolithApp>(PrepareStart(commandLine, folder / "run"), options);
    EXPECT_TRUE(app->InitInstance());
    return app;
}

// A job-only start that ends when it has run dry: its instance files in runtimeFolder, its
// caller in workingFolder, its settings file in settingsFolder. whileRunning sees the program
// once it is up, whenEnded once it has ended; adjust changes the start's options. The exit code it
// ended with; -1 when it did not end within 30 s.
inline int RunJobOnlyStart(const std::string& commandLine, const std::filesystem::path& runtimeFolder,
                           const std::filesystem::path& workingFolder, const std::filesystem::path& settingsFolder,
                           const std::function<void(CRugolithApp&)>& whileRunning = {},
                           const std::function<void(CRugolithApp&)>& whenEnded = {},
                           const std::function<void(AppOptions&)>& adjust = {}) {
    AppOptions options;
    if (adjust) adjust(options);
    options.frame.defaultSettingsPath = settingsFolder / "Rugolith.ini";
    options.exitWhenIdle = true;
    options.idleExitDelayMs = 10;
    int ended = -1;
    options.endEventLoop = [&ended](int code) { ended = code; };
    CRugolithApp app(PrepareStart(commandLine, runtimeFolder, workingFolder), options);
    EXPECT_TRUE(app.InitInstance());
    if (whileRunning) whileRunning(app);
    QElapsedTimer clock;
    clock.start();
    while (ended < 0 && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(app.ExitCode(), ended);
    if (whenEnded) whenEnded(app);
    if (app.MainFrame()) app.MainFrame()->hide();
    return ended;
}

// Base of the tests that drive the started program through its window: an interactive start
// without a file, its settings and instance files in a private folder.
class StartedAppTest : public QtTest {
protected:
    void SetUp() override {
        folder = MakePrivateDir(dir);
        app = StartApp("", folder);
        frame = app->MainFrame();
    }
    void TearDown() override {
        frame->hide();
        app.reset();
        QtTest::TearDown();
    }
    QTemporaryDir dir;
    std::filesystem::path folder;
    std::unique_ptr<CRugolithApp> app;
    CMainFrame* frame = nullptr;
};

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
