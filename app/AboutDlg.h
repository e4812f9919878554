#pragma once
// The About box: the program's version, one line of text and the maker's web address as a link.
#include <QDialog>
#include <string>

namespace rg {

class CLinkStatic;

// The maker's web address shown in the About box.
inline constexpr const char* kMakerWebAddress = "https://www.brevanta.com/";

// "Rugolith - Version %d.%d.%d" from the last three of the four file-version numbers.
std::string AboutVersionText(const int (&fileVersion)[4]);

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    CLinkStatic* Link() const { return link_; }

private:
    CLinkStatic* link_ = nullptr;
};

} // namespace rg
