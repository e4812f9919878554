/*
 * Lays out, fills and reads the two Htp pages from their id tables. Each page builds ten grid rows
 * with a display box, upper and lower percentage fields, a Tolerance button and a text field.
 * LoadControls shows m_rows, and ReadControls reads the fields back through a FieldReader.
 * EditRowTolerance changes m_rows directly through the tolerance editor. QtCommandDialogs::Htp
 * gives both pages the unit flag and their tables, runs the sheet and copies the tables back only
 * on OK.
 */
#include "dialogs/HtpSheet.h"

#include "interfaces/DisplayUnits.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/ToleranceDlg.h"
#include "dialogs/rules/ToleranceRules.h"
#include "dialogs/rules/ToleranceTexts.h"

#include <QLabel>

namespace rg {

const HtpPageIds& PrimaryHtpPageIds() {
    // The values follow the HtpPageIds layout: dialog, group title, Display All, Clear All, then
    // one row per Htp line in the HtpRowIds field order. The static local is built on the first
    // call, so the returned reference stays valid.
    static const HtpPageIds ids{113, "Primary Profile Htp (PHtp)", 1155, 1156,
                                {{{1053, 1001, 1058, 1011, 1068, 1122, 1055},
                                  {1103, 1002, 1059, 1014, 1069, 1125, 1056},
                                  {1106, 1003, 1060, 1013, 1070, 1128, 1057},
                                  {1109, 1004, 1061, 1015, 1071, 1130, 1078},
                                  {1112, 1005, 1062, 1016, 1072, 1132, 1079},
                                  {1115, 1006, 1063, 1017, 1073, 1134, 1080},
                                  {1118, 1007, 1064, 1018, 1074, 1136, 1081},
                                  {1121, 1008, 1065, 1019, 1075, 1138, 1082},
                                  {1124, 1009, 1066, 1020, 1076, 1140, 1083},
                                  {1127, 1010, 1067, 1021, 1077, 1142, 1084}}}};
    return ids;
}

const HtpPageIds& RoughnessHtpPageIds() {
    static const HtpPageIds ids{114, "Roughness Profile Htp (RHtp)", 1150, 1151,
                                {{{1088, 1001, 1058, 1011, 1068, 1123, 1124},
                                  {1089, 1002, 1059, 1014, 1069, 1126, 1127},
                                  {1090, 1003, 1060, 1013, 1070, 1129, 1131},
                                  {1091, 1004, 1061, 1015, 1071, 1133, 1108},
                                  {1092, 1005, 1062, 1016, 1072, 1135, 1109},
                                  {1093, 1006, 1063, 1017, 1073, 1137, 1110},
                                  {1094, 1007, 1064, 1018, 1074, 1139, 1113},
                                  {1095, 1008, 1065, 1019, 1075, 1141, 1114},
                                  {1096, 1009, 1066, 1020, 1076, 1143, 1115},
                                  {1097, 1010, 1067, 1021, 1077, 1144, 1116}}}};
    return ids;
}

namespace {

// Grid column of each control in a row, in the same order as the HtpRowIds fields.
enum Column { kDisplay, kUpper, kUpperUnit, kLower, kLowerUnit, kTolerance, kText };

} // namespace

CHtpPage::CHtpPage(const HtpPageIds& ids, QWidget* parent)
    : TolerancedRowsPage(QString::fromUtf8(ids.group), ids.displayAll, ids.clearAll, parent) {
    SetControlId(this, ids.dialog);
    QWidget* g = Group();
    QGridLayout* grid = Grid();
    // Row 0 holds the headings, so Htp row r goes to grid line r + 1.
    grid->addWidget(new QLabel(QStringLiteral("Display"), g), 0, kDisplay);
    grid->addWidget(new QLabel(QStringLiteral("Upper"), g), 0, kUpper);
    grid->addWidget(new QLabel(QStringLiteral("Lower"), g), 0, kLower);
    for (int r = 0; r < kRows; ++r) {
        const HtpRowIds& id = ids.rows[r];
        const int line = r + 1;
        // The display box and the text field are not kept in rows_; SetRowControls hands them to
        // the base page.
        auto* display = MakeControl<QCheckBox>(id.display, g);
        RowControls& c = rows_[r];
        c.upper = MakeField(id.upper, FieldKind::Number, g);
        c.lower = MakeField(id.lower, FieldKind::Number, g);
        c.tolerance = MakeControl<QPushButton>(id.tolerance, QStringLiteral("Tolerance"), g);
        auto* text = MakeControl<QLineEdit>(id.text, g);
        grid->addWidget(display, line, kDisplay, Qt::AlignCenter);
        grid->addWidget(c.upper, line, kUpper);
        grid->addWidget(MakeControl<QLabel>(id.upperUnit, QStringLiteral("%"), g), line, kUpperUnit);
        grid->addWidget(c.lower, line, kLower);
        grid->addWidget(MakeControl<QLabel>(id.lowerUnit, QStringLiteral("%"), g), line, kLowerUnit);
        grid->addWidget(c.tolerance, line, kTolerance);
        grid->addWidget(text, line, kText);
        // Heights of ten micrometres either side, in either unit, are as wide as Htp limits come.
        SetRowControls(r, display, c.tolerance, text,
                       {ToQt(FormatHtpToleranceText(true, true, -10.0, 10.0, true)),
                        ToQt(FormatHtpToleranceText(true, true, -10.0, 10.0, false))});
    }
}

// Unchecking a row only disables its upper, lower and tolerance controls; their values stay and
// are still read back.
void CHtpPage::UpdateRow(int r) {
    const bool display = ActiveBox(r)->isChecked();
    rows_[r].upper->setEnabled(display);
    rows_[r].lower->setEnabled(display);
    rows_[r].tolerance->setEnabled(display);
}

void CHtpPage::ShowTolerance(int r) {
    // The tolerance text comes from the stored entry, not from the fields, because the editor
    // writes straight into m_rows.
    const HtpEntry& row = m_rows[r];
    SetToleranceText(r, FormatHtpToleranceText(row.Toleranced, row.BilateralTol, row.LowerTolLimitUM, row.UpperTolLimitUM,
                                               m_metric));
}

void CHtpPage::LoadControls() {
    for (int r = 0; r < kRows; ++r) {
        ActiveBox(r)->setChecked(m_rows[r].Selected);
        SetFieldNumber(rows_[r].upper, m_rows[r].UpperPercent);
        SetFieldNumber(rows_[r].lower, m_rows[r].LowerPercent);
        ShowTolerance(r);
    }
    // Enabling runs once after every check box is set, so each row follows its own box.
    UpdateRows();
}

void CHtpPage::ReadControls(FieldReader& reader) {
    // The fields are read into a copy, which starts from m_rows so that tolerance changes made by
    // EditRowTolerance survive. The loop stops at the first field the reader rejects, and m_rows
    // is replaced only when every field was read.
    HtpTable rows = m_rows;
    for (int r = 0; r < kRows && reader.Ok(); ++r) {
        rows[r].Selected = ActiveBox(r)->isChecked();
        reader.Number(rows_[r].upper, rows[r].UpperPercent);
        reader.Number(rows_[r].lower, rows[r].LowerPercent);
    }
    if (reader.Ok()) m_rows = rows;
}

void CHtpPage::EditRowTolerance(int r) {
    HtpEntry& row = m_rows[r];
    // The name uses the percentages as the fields show them, with the stored values as the
    // alternative, so edits not yet accepted already name the tolerance.
    const std::string name = HtpToleranceName(FieldNumberOr(rows_[r].upper, row.UpperPercent),
                                              FieldNumberOr(rows_[r].lower, row.LowerPercent));
    ToleranceEdit edit = HtpToleranceEdit(row, m_metric);
    // On Cancel in the tolerance editor the row stays as it was.
    if (!EditTolerance(this, name, units::HeightUnit(m_metric), edit)) return;
    ApplyHtpTolerance(edit, m_metric, row);
    ShowTolerance(r);
}

CHtpSheet::CHtpSheet(QWidget* parent)
    : TwinPageSheet(QStringLiteral("Htp Configuration"), PrimaryHtpPageIds(), RoughnessHtpPageIds(), parent) {}

bool QtCommandDialogs::Htp(HtpDialogData& d) {
    CHtpSheet sheet(parent_);
    // Both pages need the unit flag before the sheet runs, because their tolerance texts and
    // editor depend on it. The flag is not copied back.
    for (CHtpPage* page : {&sheet.Primary(), &sheet.Roughness()}) page->m_metric = d.metric;
    sheet.Primary().m_rows = d.primary;
    sheet.Roughness().m_rows = d.roughness;
    // On Cancel neither table is copied back, even though tolerance edits have already changed the
    // pages' m_rows.
    if (!RunModal(sheet)) return false;
    d.primary = sheet.Primary().m_rows;
    d.roughness = sheet.Roughness().m_rows;
    return true;
}

} // namespace rg
