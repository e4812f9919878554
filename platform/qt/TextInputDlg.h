#pragma once
// The modal one-value prompt: the caller fills m_strPrompt and m_strValue (the current value
// already formatted, or empty), runs DoModal and on kOk reads m_strValue back and converts it.
// Without m_check the dialog takes any text; with it, OK on a text that m_check refuses shows
// why and keeps the prompt open, as the settings dialogs do. On Cancel m_strValue keeps the
// caller's value.
#include <QDialog>
#include <functional>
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
    // Why a text cannot be taken, "" when it can.
    std::function<std::string(const std::string& text)> m_check;

protected:
    // Members to controls (false) or controls to members (true).
    void DoDataExchange(bool saveAndValidate);

private:
    void OnOK();

    QLabel* prompt_;
    QLineEdit* value_;
};

} // namespace rg
