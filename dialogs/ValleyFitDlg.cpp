/*
 * Edits the valley-based fitting parameters: the constructor lays out four rows from a table,
 * ExchangeDialog calls LoadControls to show the members and ReadControls on OK to store them back.
 * All four fields are read before anything is stored, so either every member changes or none does.
 */
#include "dialogs/ValleyFitDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace rg {

CValleyFitDlg::CValleyFitDlg(QWidget* parent) : ExchangeDialog(parent) {
    using namespace valley_fit_ids;
    SetControlId(this, kDialog);
    setWindowTitle(QStringLiteral("Valley-based Probability Fitting"));
    auto* group = new QGroupBox(QStringLiteral("Valley Region Detection"), this);
    auto* grid = new QGridLayout(group);
    threshold_ = MakeField(kThreshold, FieldKind::Number, group);
    minimumValleys_ = MakeField(kMinimumValleys, FieldKind::Integer, group);
    upper_ = MakeField(kUpperPercent, FieldKind::Number, group);
    lower_ = MakeField(kLowerPercent, FieldKind::Number, group);
    // "units" is only a placeholder; LoadControls replaces it with m_strUnit.
    unit_ = MakeControl<QLabel>(kThresholdUnit, QStringLiteral("units"), group);
    struct Line {
        const char* label;
        QLineEdit* field;
        QWidget* unit;
        const char* hint;
    };
    // Each entry becomes one grid row: label, field, unit, example hint in columns 0 to 3.
    const Line lines[] = {
        {"Valley Count Height (relative to meanline):", threshold_, unit_, "Example:  -1.0"},
        {"Minimum Number of Required Valleys:", minimumValleys_, MakeControl<QLabel>(1043, QStringLiteral("valleys"), group),
         "Example:  15"},
        {"Upper Valley Count Percent:", upper_, MakeControl<QLabel>(1044, QStringLiteral("%"), group),
         "Example:  90% of detected valleys"},
        {"Lower Valley Count Percent:", lower_, MakeControl<QLabel>(1045, QStringLiteral("%"), group),
         "Example: 20% of detected valleys"},
    };
    // Rows follow the table order, so the threshold is row 0 and the lower percent row 3.
    int row = 0;
    for (const Line& line : lines) {
        grid->addWidget(new QLabel(QString::fromUtf8(line.label), group), row, 0);
        grid->addWidget(line.field, row, 1);
        grid->addWidget(line.unit, row, 2);
        grid->addWidget(new QLabel(QString::fromUtf8(line.hint), group), row, 3);
        ++row;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(MakeOkCancel(this));
}

void CValleyFitDlg::LoadControls() {
    minimumValleys_->setText(FormatFieldInteger(m_minimumValleys));
    SetFieldNumber(threshold_, m_threshold);
    SetFieldNumber(lower_, m_lowerPercent);
    SetFieldNumber(upper_, m_upperPercent);
    unit_->setText(ToQt(m_strUnit));
}

void CValleyFitDlg::ReadControls(FieldReader& reader) {
    int valleys = m_minimumValleys;
    double threshold = m_threshold, lower = m_lowerPercent, upper = m_upperPercent;
    reader.Integer(minimumValleys_, valleys);
    reader.Number(threshold_, threshold);
    // Both percentages must lie in 0..100; for example a lower percent of 120 fails and nothing is
    // stored.
    reader.NumberInRange(lower_, lower, 0.0, 100.0);
    reader.NumberInRange(upper_, upper, 0.0, 100.0);
    // On any failed read the members keep their old values and the dialog stays open.
    if (!reader.Ok()) return;
    m_minimumValleys = valleys;
    m_threshold = threshold;
    m_lowerPercent = lower;
    m_upperPercent = upper;
}

} // namespace rg
