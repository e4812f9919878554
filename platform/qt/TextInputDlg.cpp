/*
 * Shows a fixed-size modal prompt with one line edit, OK and Cancel, and passes the text in and
 * out through public members. DoModal copies the members into the controls, runs the dialog, and
 * copies the edited text back only when the dialog was accepted. OK goes through OnOK, which can
 * refuse the text through m_check before it accepts.
 */
#include "platform/qt/TextInputDlg.h"

#include "platform/core/Host.h"
#include "platform/qt/DialogUnits.h"
#include "resources/DialogIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace rg {

CTextInputDlg::CTextInputDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(ids::kTextInputDialog));
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    const QFont f = font();
    setFixedSize(DialogUnitsToPixels(f, 186, 78));

    prompt_ = new QLabel(QStringLiteral("Static"), this);
    prompt_->setObjectName(QString::number(ids::kTextInputPrompt));
    prompt_->setTextFormat(Qt::PlainText);
    prompt_->setGeometry(DialogUnitsToPixels(f, 7, 7, 172, 10));

    value_ = new QLineEdit(this);  // scrolls horizontally by itself
    value_->setObjectName(QString::number(ids::kTextInputValue));
    value_->setGeometry(DialogUnitsToPixels(f, 7, 26, 172, 13));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kOk));
    ok->setDefault(true);
    ok->setGeometry(DialogUnitsToPixels(f, 35, 57, 50, 14));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(ids::kCancel));
    // With auto-default off on Cancel, Enter in the line edit goes to OK, the default button.
    cancel->setAutoDefault(false);
    cancel->setGeometry(DialogUnitsToPixels(f, 101, 57, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CTextInputDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CTextInputDlg::DoDataExchange(bool saveAndValidate) {
    if (saveAndValidate) {
        m_strValue = value_->text().toStdString();
    } else {
        prompt_->setText(QString::fromStdString(m_strPrompt));
        value_->setText(QString::fromStdString(m_strValue));
    }
}

void CTextInputDlg::OnOK() {
    if (m_check) {
        // The check sees the text exactly as typed, the same string DoModal stores in m_strValue
        // after acceptance.
        const std::string why = m_check(value_->text().toStdString());
        if (!why.empty()) {
            // After the warning the text is selected again, so the next keystroke replaces the
            // refused value.
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(why));
            value_->setFocus();
            value_->selectAll();
            return;
        }
    }
    accept();
}

int CTextInputDlg::DoModal() {
    // The controls must be filled before exec so that the prompt and initial value appear.
    // Selecting all lets the first keystroke overwrite the initial value.
    DoDataExchange(false);
    value_->setFocus();
    value_->selectAll();
    if (exec() != QDialog::Accepted) return ids::kCancel;
    DoDataExchange(true);
    return ids::kOk;
}

} // namespace rg
