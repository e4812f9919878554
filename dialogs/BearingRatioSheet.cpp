/*
 * Builds the two pages of the Bearing Ratio sheet from their id tables and exchanges their rows
 * with the command's data. Each page lays out two caption lines, one grid line of controls per
 * row, a Display As radio pair and two pictures. LoadControls writes m_rows and m_displayAs into
 * the controls. ReadControls reads the rows back into a copy that replaces m_rows only when every
 * field parses. EditRowTolerance changes a row's tolerance in m_rows at once, and
 * QtCommandDialogs::BearingRatio copies the data in before the modal run and back out only on OK.
 */
#include "dialogs/BearingRatioSheet.h"

#include "dialogs/BearingRatioPictures.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/ToleranceDlg.h"
#include "dialogs/rules/ToleranceRules.h"
#include "dialogs/rules/ToleranceTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rg {

// Each row of the table lists its controls' ids in BearingRatioRowIds order (active through text),
// which is also the Column order of the grid. The dialog id, group title, offset caption, the
// radio names and ids, and the display-all and clear-all ids come before the rows.
const BearingRatioPageIds& PrimaryBearingRatioPageIds() {
    // A function-local static is built once, on first call, so the reference stays valid however
    // often pages are built.
    static const BearingRatioPageIds ids{
        111, "Primary Profile Bearing Ratio", "(Pmr0)", "Tpa", "Pmr", 1110, 1113, 1155, 1156,
        {{{1053, 1085, 1144, 1052, 1058, 1054, 1068, 1122, 1055},
          {1103, 1086, 1026, 1102, 1059, 1129, 1069, 1125, 1056},
          {1106, 1087, 1027, 1105, 1060, 1131, 1070, 1128, 1057},
          {1109, 1088, 1028, 1108, 1061, 1133, 1071, 1130, 1078},
          {1112, 1089, 1029, 1111, 1062, 1135, 1072, 1132, 1079},
          {1115, 1090, 1150, 1114, 1063, 1137, 1073, 1134, 1080},
          {1118, 1091, 1151, 1117, 1064, 1139, 1074, 1136, 1081},
          {1121, 1092, 1152, 1120, 1065, 1141, 1075, 1138, 1082},
          {1124, 1093, 1153, 1123, 1066, 1143, 1076, 1140, 1083},
          {1127, 1094, 1154, 1126, 1067, 1145, 1077, 1142, 1084}}}};
    return ids;
}

// The same numbers appear in both tables (1088 is a primary mean box and a roughness active box),
// so an id names a control only within its own page.
const BearingRatioPageIds& RoughnessBearingRatioPageIds() {
    static const BearingRatioPageIds ids{
        112, "Roughness Profile Bearing Ratio", "(Rmr0)", "Tpi", "Rmr", 1111, 1112, 1150, 1151,
        {{{1088, 1117, 1134, 1078, 1058, 1098, 1068, 1123, 1124},
          {1089, 1118, 1136, 1079, 1059, 1099, 1069, 1126, 1127},
          {1090, 1119, 1138, 1080, 1060, 1100, 1070, 1129, 1131},
          {1091, 1120, 1140, 1081, 1061, 1101, 1071, 1133, 1108},
          {1092, 1121, 1142, 1082, 1062, 1102, 1072, 1135, 1109},
          {1093, 1122, 1145, 1083, 1063, 1103, 1073, 1137, 1110},
          {1094, 1125, 1146, 1084, 1064, 1104, 1074, 1139, 1113},
          {1095, 1128, 1147, 1085, 1065, 1105, 1075, 1141, 1114},
          {1096, 1130, 1148, 1086, 1066, 1106, 1076, 1143, 1115},
          {1097, 1132, 1149, 1087, 1067, 1107, 1077, 1144, 1116}}}};
    return ids;
}

namespace {

// The grid column of each row control, in the order of BearingRatioRowIds; kText + 1 is the column
// of the pictures.
enum Column { kActive, kMean, kLabel, kPosition, kPositionUnit, kOffset, kOffsetUnit, kTolerance, kText };

// A centred header label over a column; text is UTF-8.
QLabel* Caption(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CBearingRatioPage::CBearingRatioPage(const BearingRatioPageIds& ids, QWidget* parent)
    : TolerancedRowsPage(QString::fromUtf8(ids.group), ids.displayAll, ids.clearAll, parent), displayAs_(this) {
    SetControlId(this, ids.dialog);
    QWidget* g = Group();
    QGridLayout* grid = Grid();
    grid->addWidget(Caption("Active", g), 0, kActive);
    grid->addWidget(Caption("Mean", g), 0, kMean);
    grid->addWidget(Caption("Referenced", g), 1, kMean);
    grid->addWidget(Caption("Position", g), 1, kPosition);
    grid->addWidget(Caption("Offset", g), 0, kOffset);
    grid->addWidget(Caption(ids.offsetCaption, g), 1, kOffset);
    for (int r = 0; r < kRows; ++r) {
        const BearingRatioRowIds& id = ids.rows[r];
        const int line = r + 2;
        // The active box and the text edit go to the base through SetRowControls and are not kept
        // in rows_; ActiveBox(r) gives the box back.
        auto* active = MakeControl<QCheckBox>(id.active, g);
        RowControls& c = rows_[r];
        c.mean = MakeControl<QCheckBox>(id.mean, g);
        // Starts as "Depth"; UpdateRow shows "Height" while the mean box is checked.
        c.label = MakeControl<QLabel>(id.label, QStringLiteral("Depth"), g);
        c.position = MakeField(id.position, FieldKind::Number, g);
        c.offset = MakeField(id.offset, FieldKind::Number, g);
        c.tolerance = MakeControl<QPushButton>(id.tolerance, QStringLiteral("Tolerance"), g);
        auto* text = MakeControl<QLineEdit>(id.text, g);
        grid->addWidget(active, line, kActive, Qt::AlignCenter);
        grid->addWidget(c.mean, line, kMean, Qt::AlignCenter);
        grid->addWidget(c.label, line, kLabel);
        grid->addWidget(c.position, line, kPosition);
        grid->addWidget(MakeControl<QLabel>(id.positionUnit, QStringLiteral("µm"), g), line, kPositionUnit);
        grid->addWidget(c.offset, line, kOffset);
        grid->addWidget(MakeControl<QLabel>(id.offsetUnit, QStringLiteral("%"), g), line, kOffsetUnit);
        grid->addWidget(c.tolerance, line, kTolerance);
        grid->addWidget(text, line, kText);
        // Ratios lie between 0 and 100 %: the widest limits are those of 100 %.
        SetRowControls(r, active, c.tolerance, text, {ToQt(FormatToleranceText(true, true, 100.0, 100.0))});
        // A click re-evaluates only its own row; r is captured by value, so each lambda keeps its
        // row.
        connect(c.mean, &QCheckBox::clicked, this, [this, r] { UpdateRow(r); });
    }
    auto* displayRow = new QHBoxLayout;
    displayRow->addWidget(new QLabel(QStringLiteral("Display As:"), g));
    // The first radio is added first, so displayAs_ index 0 is firstName and 1 is secondName,
    // matching m_displayAs.
    for (const auto& [id, name] : {std::pair{ids.firstRadio, ids.firstName}, std::pair{ids.secondRadio, ids.secondName}}) {
        auto* button = MakeControl<QRadioButton>(id, QString::fromUtf8(name), g);
        displayAs_.Add(button);
        displayRow->addWidget(button);
    }
    displayRow->addStretch();
    // The line spans columns 0 through kText, under all row controls but not the pictures.
    grid->addLayout(displayRow, kRows + 2, 0, 1, kText + 1);

    // Beside the rows, how a row's position is meant: a depth below the offset's level, or a
    // height from the mean line.
    const QString ratio = QString::fromUtf8(ids.secondName);
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(new CBearingRatioPicture(BearingRatioPictureKind::DepthBelowReference, ratio, g));
    pictures->addWidget(new CBearingRatioPicture(BearingRatioPictureKind::HeightFromMeanLine, ratio, g));
    pictures->addStretch();
    grid->addLayout(pictures, 0, kText + 1, kRows + 3, 1);
}

// An inactive row disables its position and tolerance. The offset needs an active row that is not
// mean-referenced, since a height from the mean line has no offset level. For example, active and
// mean enables the position, disables the offset and shows "Height". The mean box itself stays
// enabled.
void CBearingRatioPage::UpdateRow(int r) {
    const bool active = ActiveBox(r)->isChecked();
    const bool mean = rows_[r].mean->isChecked();
    rows_[r].position->setEnabled(active);
    rows_[r].tolerance->setEnabled(active);
    rows_[r].offset->setEnabled(active && !mean);
    rows_[r].label->setText(mean ? QStringLiteral("Height") : QStringLiteral("Depth"));
}

// The tolerance text is formatted from the stored limits. UpdateRows runs last so that enabling
// and labels follow the loaded checks.
void CBearingRatioPage::LoadControls() {
    for (int r = 0; r < kRows; ++r) {
        const BearingRatioEntry& row = m_rows[r];
        ActiveBox(r)->setChecked(row.Selected);
        rows_[r].mean->setChecked(row.MeanReferenced);
        SetFieldNumber(rows_[r].position, row.DepthUM);
        SetFieldNumber(rows_[r].offset, row.OffsetPercent);
        SetToleranceText(r, FormatToleranceText(row.Toleranced, row.BilateralTol, row.MetricLowerTolLimit,
                                                row.MetricUpperTolLimit));
    }
    // A stored index other than 0 or 1 leaves both radios clear.
    displayAs_.SetIndex(m_displayAs);
    UpdateRows();
}

// Reads into a copy; the loop stops at the first bad field and returns before the assignment, so a
// refused OK leaves m_rows and m_displayAs as loaded. Tolerance members are not read from
// controls: the copy carries what EditRowTolerance already wrote into m_rows.
void CBearingRatioPage::ReadControls(FieldReader& reader) {
    BearingRatioTable rows = m_rows;
    for (int r = 0; r < kRows && reader.Ok(); ++r) {
        rows[r].Selected = ActiveBox(r)->isChecked();
        rows[r].MeanReferenced = rows_[r].mean->isChecked();
        reader.Number(rows_[r].position, rows[r].DepthUM);
        reader.Number(rows_[r].offset, rows[r].OffsetPercent);
    }
    if (!reader.Ok()) return;
    m_rows = rows;
    m_displayAs = displayAs_.Index();
}

void CBearingRatioPage::EditRowTolerance(int r) {
    BearingRatioEntry& row = m_rows[r];
    // The name shows the levels as they stand in the fields now.
    const std::string name = BearingRatioToleranceName(FieldNumberOr(rows_[r].position, row.DepthUM),
                                                       FieldNumberOr(rows_[r].offset, row.OffsetPercent));
    ToleranceEdit edit = BearingRatioToleranceEdit(row);
    // Cancel in the tolerance dialog leaves the row untouched.
    if (!EditTolerance(this, name, "%", edit)) return;
    // m_rows changes at once, but the caller's data takes it only if the whole sheet is then
    // accepted.
    ApplyBearingRatioTolerance(edit, row);
    SetToleranceText(r, FormatToleranceText(row.Toleranced, row.BilateralTol, row.MetricLowerTolLimit,
                                            row.MetricUpperTolLimit));
}

// The first id table feeds the page reached as Primary() and the second the one reached as
// Roughness(), as BearingRatio below uses them.
CBearingRatioSheet::CBearingRatioSheet(QWidget* parent)
    : TwinPageSheet(QStringLiteral("Bearing Ratio"), PrimaryBearingRatioPageIds(), RoughnessBearingRatioPageIds(), parent) {}

// On Cancel it returns false and d keeps its values; only OK copies both pages' rows and display
// choices back.
bool QtCommandDialogs::BearingRatio(BearingRatioDialogData& d) {
    CBearingRatioSheet sheet(parent_);
    sheet.Primary().m_rows = d.primary;
    sheet.Primary().m_displayAs = d.primaryDisplayAs;
    sheet.Roughness().m_rows = d.roughness;
    sheet.Roughness().m_displayAs = d.roughnessDisplayAs;
    if (!RunModal(sheet)) return false;
    d.primary = sheet.Primary().m_rows;
    d.primaryDisplayAs = sheet.Primary().m_displayAs;
    d.roughness = sheet.Roughness().m_rows;
    d.roughnessDisplayAs = sheet.Roughness().m_displayAs;
    return true;
}

} // namespace rg
