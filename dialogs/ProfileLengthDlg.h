#pragma once
// "Profile Length": the length of a profile whose file does not state it, in mm or in.
#include "dialogs/DialogKit.h"

#include <QDialog>

namespace rg {

class CProfileLengthDlg : public QDialog {
    Q_OBJECT
public:
    explicit CProfileLengthDlg(QWidget* parent = nullptr);

    double m_dLength = 0.0;
    int m_nUnit = -1;  // 0 mm, 1 in, -1 none chosen

    bool DoModal();

protected:
    void accept() override;

private:
    QLineEdit* length_;
    RadioGroup unit_;
};

} // namespace rg
