#pragma once
// "Batch Processing": the folder whose files are processed, the parameter results file, the
// profile images, and which profile kinds are exported to which folder with an optional point
// limit. The three paths are typed or chosen through their buttons; OK checks that the folders
// are there.
#include "dialogs/DialogKit.h"
#include "platform/qt/FileDialogs.h"

#include <QDialog>
#include <string>

class QCheckBox;

namespace rg {

class CBatchProcessingDlg : public ExchangeDialog {
    Q_OBJECT
public:
    explicit CBatchProcessingDlg(FileDialogs files, QWidget* parent = nullptr);

    std::string m_strSourceFolder;
    std::string m_strResultsFile;
    bool m_bSaveImages = false;
    bool m_bExportClosing = false;
    bool m_bExportDirect = false;
    bool m_bExportFormSuppressed = false;
    bool m_bExportOpening = false;
    bool m_bExportPrimary = false;
    bool m_bExportRoughness = false;
    bool m_bExportWaviness = false;
    std::string m_strExportFolder;
    int m_nReduce = -1;  // 0 all points, 1 a reduced number
    int m_nMaxPoints = 0;

    // Fills the controls, runs the dialog; true on OK with the members read back.
    bool DoModal();

protected:
    void LoadControls() override;
    void ReadControls(FieldReader& reader) override;

private:
    void ReadMembers();
    void EnableMaxPoints(int reduce);
    void OnSelectSourceFolder();
    void OnSelectResultsFile();
    void OnSelectExportFolder();

    FileDialogs files_;
    RadioGroup reduce_;
    QLineEdit* source_;
    QLineEdit* results_;
    QLineEdit* exportFolder_;
    QCheckBox* saveImages_;
    QCheckBox* closing_;
    QCheckBox* direct_;
    QCheckBox* formSuppressed_;
    QCheckBox* opening_;
    QCheckBox* primary_;
    QCheckBox* roughness_;
    QCheckBox* waviness_;
    QLineEdit* maxPoints_;
};

} // namespace rg
