#pragma once
// "Sag Table Export": where the sag table goes, its x spacing, its length and whether it covers
// the positive side only or both sides. Lengths in display units (mm or in).
#include "dialogs/DialogKit.h"
#include "platform/qt/FileDialogs.h"

#include <string>

namespace rg {

inline constexpr const char* kSagTableFileFilter = "Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*||";

class SagTableExportDlg : public QDialog {
public:
    struct Values {
        bool metric = true;
        double length = 25.0;
        double spacing = 0.1;
        int side = 1;  // 0 positive x only, 1 negative and positive x
        std::string fileName;
    };
    SagTableExportDlg(QWidget* parent, const Values& values, FileDialogs files);
    const Values& Result() const { return values_; }

    void accept() override;

private:
    void Browse();

    Values values_;
    FileDialogs files_;
    RadioGroup side_{this};
    QLineEdit* fileName_ = nullptr;
    QLineEdit* spacing_ = nullptr;
    QLineEdit* length_ = nullptr;
};

} // namespace rg
