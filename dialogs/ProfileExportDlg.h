#pragma once
// "Profile Export": all points of a profile, or at most a given number of them. The limit is
// editable only while the reduced export is chosen.
#include "dialogs/DialogKit.h"

#include <QDialog>

#include <string>

class QLabel;

namespace rg {

class CProfileExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CProfileExportDlg(QWidget* parent = nullptr);
    std::string m_strHeading;
    int m_nMaximumPoints = 0;
    int m_nSourceCount = 0;
    std::string m_strSourceSpacing;
    int m_nReduce = -1;  // 0 all points, 1 reduced, -1 none chosen
    std::string m_strSpacingUnit;
    bool DoModal();

protected:
    void accept() override;

private:
    void EnableLimit();

    RadioGroup reduce_;
    QLineEdit* heading_;
    QLineEdit* limit_;
    QLineEdit* count_;
    QLineEdit* spacing_;
    QLabel* unit_;
};

} // namespace rg
