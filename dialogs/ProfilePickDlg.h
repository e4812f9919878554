#pragma once
// The profile pick dialog: one entry of a multi-profile file chosen from a sorted list whose
// texts are laid out at tab stops. A double-click acts as OK.
#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace rg {

inline constexpr const char* kProfilePickCaption = "Ventaro 6/10 Profile Selection";

// Pixels of a horizontal length in dialog units for a font whose average character width (over
// the letters, as dialog base units take it) is the given one.
int DialogUnitsToPixels(int dialogUnits, double averageCharWidth);

class CProfilePickDlg : public QDialog {
public:
    explicit CProfilePickDlg(QWidget* parent = nullptr);

    // Shows the entries with the one at preselect selected; ids::kOk or ids::kCancel.
    // Afterwards m_strSelection holds the selected entry's text (empty when none was selected).
    int PickProfile(const std::vector<std::string>& entries, int preselect);

    std::string m_strSelection;

    void accept() override;

private:
    void OnInitDialog();
    void OnListDoubleClick();

    QListWidget* list_;
    std::vector<std::string> entries_;
    int preselect_ = 0;
};

} // namespace rg
