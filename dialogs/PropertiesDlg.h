#pragma once
// "Properties": read-only facts of the loaded profile, each text formatted by the opener.
#include <QDialog>
#include <string>

namespace rg {

class CPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPropertiesDlg(QWidget* parent = nullptr);

    std::string m_strHeading;  // centred over the fields
    std::string m_strDate;
    std::string m_strIdentification;
    std::string m_strLength;   // followed by "mm"
    std::string m_strFileName;
    std::string m_strPoints;
    std::string m_strSpacing;  // followed by "µm"
    std::string m_strTipRadius;

    void DoModal();
};

} // namespace rg
