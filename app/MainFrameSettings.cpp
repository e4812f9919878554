// The frame's settings files, help file and window picture.
#include "app/MainFrame.h"
#include "app/PlatformMessages.h"

#include "analysis/document/RugolithDoc.h"
#include "platform/core/FileIO.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace rg {

namespace {

const char* const kSettingsFilter = "Initialization Files (*.ini)|*.ini|All Files (*.*)|*.*||";

} // namespace

std::filesystem::path CMainFrame::DefaultSettingsFilePath() {
    const std::filesystem::path beside = GetSettingsFilePath();
    std::error_code ec;
    if (std::filesystem::exists(beside, ec) || ::access(beside.parent_path().c_str(), W_OK) == 0) return beside;
    // An installed program's folder is read-only: the user's configuration folder takes the file.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) return beside;
    QDir().mkpath(config);
    return std::filesystem::path(config.toStdString()) / "Rugolith.ini";
}

StartupSettings CMainFrame::ReadStartupSettings(CRugolithDoc& doc, FrameSettings& settings, const std::string& path) {
    std::string error;
    const StartupSettings read = LoadOrWriteDefaultSettings(doc, settings, path, &error);
    switch (read) {
    case StartupSettings::Loaded:
    case StartupSettings::DefaultWritten: break;
    case StartupSettings::WriteFailed:
        std::fprintf(stderr, "Rugolith: could not write the default settings file %s: %s\n", path.c_str(),
                     error.c_str());
        break;
    case StartupSettings::Unreadable:
        std::fprintf(stderr, "Rugolith: the settings file %s cannot be read; it is left as it is\n", path.c_str());
        break;
    }
    return read;
}

std::vector<std::string> CMainFrame::HelpFileCandidates() {
    const std::string folder = GetProgramFolder();
    return {folder + "Rugolith.html", folder + "Rugolith.pdf", folder + "Rugolith.chm"};
}

bool CMainFrame::LoadSettingsFile(const std::filesystem::path& path) {
    if (!LoadSettings(doc_, settings, path)) return false;
    // A settings file switches auto-loading off: no file is taken while the status bar says so.
    StopAutoLoadTimer();
    // Only a file whose settings are now in force becomes the one the heading names.
    settings.SettingsPath = path.string();
    SyncPaneLayout();
    return true;
}

bool CMainFrame::SaveSettingsFile(const std::filesystem::path& path) {
    std::string error;
    if (!SaveSettings(doc_, settings, path, &error)) {
        doc_.GetHost().Show("Could not write file.", Icon::Warning);
        return false;
    }
    settings.SettingsPath = path.string();
    return true;
}

void CMainFrame::OnLoadSettings() {
    const std::string path = dialogs_.openFile(this, QStringLiteral("Load Settings"), kSettingsFilter, settings.SettingsPath);
    if (path.empty()) return;
    if (!LoadSettingsFile(path))
        doc_.GetHost().Show("The settings file could not be read:\n" + path, Icon::Warning);
    if (doc_.DataLoaded) doc_.RunAnalysis();
    UpdateAllViews();
}

void CMainFrame::OnSaveSettings() {
    const std::string path =
        dialogs_.saveFile(this, QStringLiteral("Save Settings"), kSettingsFilter, settings.SettingsPath, QStringLiteral("ini"));
    if (path.empty()) return;
    SaveSettingsFile(path);
    UpdateAllViews();
}

void CMainFrame::OnShowFullIniPath() {
    settings.ShowINIPathInHeading = !settings.ShowINIPathInHeading;
    UpdateAllViews();
}

std::string CMainFrame::HelpNotFoundText(const std::vector<std::string>& candidates) {
    // Every name looked for, in the order tried, and the folder they were looked for in.
    std::string names, folder;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::filesystem::path path(candidates[i]);
        if (i == 0) folder = path.parent_path().string();
        names += (i == 0 ? "" : i + 1 == candidates.size() ? " or " : ", ") + path.filename().string();
    }
    return "No help file was found. Rugolith looked for " + names + " in the folder\n" + folder;
}

void CMainFrame::OpenHelpFile() {
    // Linux has no viewer of its own for compiled (.chm) help: the first of an HTML, PDF or
    // compiled help file next to the program opens in the desktop's viewer.
    const std::vector<std::string> candidates = HelpFileCandidates();
    for (const std::string& candidate : candidates) {
        if (QFileInfo(QString::fromStdString(candidate)).isFile()) {
            const LaunchFailureReported reported;  // the box below says it, Qt's note need not
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(candidate))))
                doc_.GetHost().Show("The help file " + candidate + " could not be opened: no program to show it is set "
                                    "up on this computer.",
                                    Icon::Warning);
            return;
        }
    }
    doc_.GetHost().Show(HelpNotFoundText(candidates), Icon::Warning);
}

void CMainFrame::CopyWindowToClipboard() {
    const QImage image = grab().toImage();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image);
}

} // namespace rg
