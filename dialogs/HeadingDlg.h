#pragma once
// "Heading": the identification, company name, date and logo file of the printed heading. The
// logo file is chosen with "Select" only (its field is read-only).
#include "platform/qt/FileDialogs.h"

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace rg {

class CHeadingDlg : public QDialog {
    Q_OBJECT
public:
    // files: the open dialog behind "Select".
    CHeadingDlg(FileDialogs files, QWidget* parent = nullptr);

    std::string m_strCompanyName;
    std::string m_strIdentification;
    std::string m_strLogoFile;
    std::string m_strDate;

    bool DoModal();
    void OnSelect();

protected:
    void accept() override;

private:
    // Field widths in average characters: texts, the logo's path, and the most a field grows to.
    static constexpr int kTextChars = 36;
    static constexpr int kPathChars = 48;
    static constexpr int kMaximumChars = 90;
    void FitFields();

    FileDialogs files_;
    QLineEdit* company_;
    QLineEdit* identification_;
    QLineEdit* logo_;
    QLineEdit* date_;
};

// The logo file's open dialog (file must exist) with the logo filter; nullopt on Cancel.
std::optional<std::string> ChooseLogoFileWith(const FileDialogs& files, QWidget* parent, const std::string& current);

} // namespace rg
