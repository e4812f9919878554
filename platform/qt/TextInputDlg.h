#pragma once
// The modal one-value prompt: the caller fills m_strPrompt and m_strValue (the current value
// already formatted, or empty), runs DoModal and on kOk reads m_strValue back and converts it.
// The dialog validates nothing; on Cancel m_strValue keeps the caller's value.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

namespace rg {

class CTextInputDlg : public QDialog {
public:
    explicit CTextInputDlg(QWidget* parent = nullptr);

    // ids::kOk or ids::kCancel.
    int DoModal();

    std::string m_strPrompt;
    std::string m_strValue;

protected:
    // Members to controls (false) or controls to members (true).
    void DoDataExchange(bool saveAndValidate);

private:
    QLabel* prompt_;
    QLineEdit* value_;
};

} // namespace rg
