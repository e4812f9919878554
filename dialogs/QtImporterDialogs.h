#pragma once
// The readers' questions with the program's own windows. Each question lives beside its dialog
// (ProfilePickDlg.cpp, DataSetSelectDlg.cpp, ProfileLengthDlg.cpp, AreaToProfileDlg.cpp); a
// dialog that is not there yet asks through the host.
#include "importers/support/ImporterDialogs.h"

class QWidget;

namespace rg {

class QtImporterDialogs final : public ImporterDialogs {
public:
    // The host answers for the dialogs that are not built; the parent window may be null.
    QtImporterDialogs(Host& host, QWidget* parent) : host_(host), parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    std::optional<std::string> PickProfile(const std::vector<std::string>& entries, int preselect) override;
    int SelectDataSet(const std::vector<std::string>& items) override;
    bool AskProfileLength(ProfileLengthChoice& choice) override;
    bool ChooseAreaToProfile(const AreaToProfileRequest& request, AreaToProfileChoice& choice) override;

private:
    Host& host_;
    QWidget* parent_;
};

} // namespace rg
