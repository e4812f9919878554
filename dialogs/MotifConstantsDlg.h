#pragma once
// "Motif (ISO 12085) Constants": the limits A (roughness) and B (waviness) chosen from their
// series, exchanged as indexes (-1 when none is chosen); the opener maps them to lengths.
#include "dialogs/DialogKit.h"

#include <QDialog>

namespace rg {

class CMotifConstantsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMotifConstantsDlg(QWidget* parent = nullptr);
    int m_nAChoice = -1;
    int m_nBChoice = -1;
    bool DoModal();

protected:
    void accept() override;

private:
    RadioGroup a_, b_;
};

} // namespace rg
