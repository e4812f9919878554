/*
 * Edits one ToleranceEdit: the opener sets the name, units and m_edit, ExchangeDialog calls
 * LoadControls to fill the controls and ReadControls on OK, and EditTolerance wraps that round
 * trip. The radio group's index is the tolerance type, and it drives which limit fields are
 * enabled, both on clicks and when the controls are loaded.
 */
#include "dialogs/ToleranceDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rg {

CToleranceDlg::CToleranceDlg(QWidget* parent) : ExchangeDialog(parent), type_(this) {
    using namespace tolerance_ids;
    SetControlId(this, kDialog);
    setWindowTitle(QStringLiteral("Parameter Tolerance"));

    auto* selection = new QGroupBox(QStringLiteral("Tolerance Selection"), this);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(new QLabel(QStringLiteral("Parameter"), selection));
    name_ = MakeControl<QLineEdit>(kName, selection);
    name_->setReadOnly(true);
    name_->setAlignment(Qt::AlignCenter);
    selectionLayout->addWidget(name_);

    auto* typeBox = new QGroupBox(QStringLiteral("&Type"), selection);
    auto* typeLayout = new QVBoxLayout(typeBox);
    // The order of this table fixes the group's indexes: 0 no tolerance, 1 upper limit, 2 upper
    // and lower.
    const std::pair<int, const char*> types[] = {
        {kNoToleranceRadio, "No Tolerance"}, {kUpperOnlyRadio, "Upper Limit"}, {kUpperAndLowerRadio, "Upper && Lower"}};
    for (const auto& [id, text] : types) {
        auto* button = MakeControl<QRadioButton>(id, QString::fromUtf8(text), typeBox);
        type_.Add(button);
        typeLayout->addWidget(button);
    }
    // Clicking a type immediately enables or disables the limit fields to match it.
    type_.OnClicked([this](int type) { EnableLimits(type); });

    auto* limits = new QGroupBox(QStringLiteral("Limits"), selection);
    auto* limitsLayout = new QGridLayout(limits);
    upper_ = MakeField(kUpper, FieldKind::Number, limits);
    lower_ = MakeField(kLower, FieldKind::Number, limits);
    upperUnit_ = MakeControl<QLabel>(kUpperUnit, limits);
    lowerUnit_ = MakeControl<QLabel>(kLowerUnit, limits);
    auto* upperLabel = new QLabel(QStringLiteral("&Upper Limit"), limits);
    auto* lowerLabel = new QLabel(QStringLiteral("&Lower Limit"), limits);
    upperLabel->setBuddy(upper_);
    lowerLabel->setBuddy(lower_);
    limitsLayout->addWidget(upperLabel, 0, 0);
    limitsLayout->addWidget(upper_, 0, 1);
    limitsLayout->addWidget(upperUnit_, 0, 2);
    limitsLayout->addWidget(lowerLabel, 1, 0);
    limitsLayout->addWidget(lower_, 1, 1);
    limitsLayout->addWidget(lowerUnit_, 1, 2);

    auto* row = new QHBoxLayout;
    row->addWidget(typeBox);
    row->addWidget(limits);
    selectionLayout->addLayout(row);
    highlight_ = MakeControl<QCheckBox>(kHighlight, QStringLiteral("&Highlight \"Out of Tolerance\" when displayed"), selection);
    selectionLayout->addWidget(highlight_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selection);
    layout->addWidget(MakeOkCancel(this));
}

void CToleranceDlg::EnableLimits(int type) {
    upper_->setEnabled(type == kUpperLimitOnly || type == kUpperAndLower);
    lower_->setEnabled(type == kUpperAndLower);
}

void CToleranceDlg::LoadControls() {
    name_->setText(ToQt(m_strName));
    SetFieldNumber(upper_, m_edit.upper);
    SetFieldNumber(lower_, m_edit.lower);
    upperUnit_->setText(ToQt(m_strUpperUnit));
    lowerUnit_->setText(ToQt(m_strLowerUnit));
    type_.SetIndex(m_edit.type);
    highlight_->setChecked(m_edit.highlight);
    // The enabling is set here for the loaded type; without it the fields would keep whatever
    // state they had before loading.
    EnableLimits(m_edit.type);
}

void CToleranceDlg::ReadControls(FieldReader& reader) {
    // The edit is built in a copy, so a failed limit read leaves m_edit as it was and the dialog
    // stays open.
    ToleranceEdit edit = m_edit;
    // In the order of the template: the upper limit's field comes first.
    reader.Number(upper_, edit.upper);
    reader.Number(lower_, edit.lower);
    // Both limits are read whatever the type, and type and highlight are taken only once both
    // reads succeed.
    if (!reader.Ok()) return;
    edit.type = type_.Index();
    edit.highlight = highlight_->isChecked();
    m_edit = edit;
}

bool EditTolerance(QWidget* parent, const std::string& name, const std::string& unit, ToleranceEdit& edit) {
    CToleranceDlg dialog(parent);
    dialog.m_strName = name;
    dialog.m_edit = edit;
    // One unit serves both limits, so both unit labels show the same text.
    dialog.m_strUpperUnit = dialog.m_strLowerUnit = unit;
    if (!RunModal(dialog)) return false;
    // The caller's edit is written only on OK; on cancel it keeps its old contents.
    edit = dialog.m_edit;
    return true;
}

} // namespace rg
