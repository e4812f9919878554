#pragma once
// "Area to Profile Conversion": how an area measurement becomes one profile (profiles chained in
// x or y, or one profile in x or y), shown with the facts of the file that asks.
#include "dialogs/DialogKit.h"
#include "importers/ReaderCall.h"

#include <QDialog>

class QLineEdit;

namespace rg {

class SpinArrows;

class CAreaToProfileDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAreaToProfileDlg(QWidget* parent = nullptr);

    AreaToProfileRequest m_facts;  // what the reader read of the file
    int m_nConversion = -1;        // 0 chain in x, 1 chain in y, 2 one profile in x, 3 one in y
    int m_nProfileIndex = 0;       // one-based: the profile of a single profile in x
    int m_nRowIndex = 0;           // one-based: the point (column) of a single profile in y

    bool DoModal();

protected:
    void accept() override;

private:
    RadioGroup conversion_;
    QLineEdit* profileIndex_;
    QLineEdit* rowIndex_;
    SpinArrows* profileArrows_;
    SpinArrows* rowArrows_;
};

} // namespace rg
