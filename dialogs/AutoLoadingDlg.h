#pragma once
// "Auto Loading Setup": auto-loading on or off, one specific file or a group of files in a folder
// chosen by a mask, what becomes of a loaded file of the group (moved to a folder or deleted), and
// whether the main window comes to the top after a load.
#include "dialogs/DialogKit.h"
#include "platform/qt/FileDialogs.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace rg {

class CAutoLoadingDlg : public ExchangeDialog {
    Q_OBJECT
public:
    explicit CAutoLoadingDlg(FileDialogs files, QWidget* parent = nullptr);

    std::string m_strFolder;
    std::string m_strMask;
    std::string m_strMoveToFolder;
    std::string m_strSpecificFile;
    int m_nAfterLoading = -1;  // 0 move the file, 1 delete it
    int m_nMode = -1;          // 0 specific file, 1 group of files
    bool m_bActivate = false;
    bool m_bTopmost = false;
    std::string m_strOpenFilter;

    // Fills the controls, runs the dialog; true on OK with the members read back.
    bool DoModal();

protected:
    void LoadControls() override;
    void ReadControls(FieldReader& reader) override;

private:
    void ReadMembers();
    void EnableByMode(int mode);
    void OnSelectFile();
    void OnBrowseFolder();
    void OnBrowseMoveTo();

    FileDialogs files_;
    RadioGroup mode_;
    RadioGroup afterLoading_;
    QCheckBox* activate_;
    QCheckBox* topmost_;
    QGroupBox* specificGroup_;
    QLineEdit* specificFile_;
    QPushButton* select_;
    QGroupBox* filesGroup_;
    QLabel* folderLabel_;
    QLineEdit* folder_;
    QPushButton* browseFolder_;
    QLabel* maskLabel_;
    QLineEdit* mask_;
    QLabel* moveToLabel_;
    QLineEdit* moveTo_;
    QPushButton* browseMoveTo_;
};

} // namespace rg
