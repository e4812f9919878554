/*
 * Builds the number-field dialogs of the parameter constants on one base: CConstantFieldsDlg keeps
 * each field's line edit with the double it edits, and each unit label with the string it shows. A
 * subclass constructor adds its groups with AddNumber, SetRange and AddNote and ends with
 * FinishLayout. DoModal writes the members into the controls and calls LoadMore for the subclass's
 * own controls; accept reads every field back before changing any member. The QtCommandDialogs
 * functions at the end copy their dialog data into the members, run DoModal and copy the numbers
 * back only on OK.
 */
#include "dialogs/ParameterConstantDlgs.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DialogParts.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/ExportDialogIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rg {

// layout_ is made with the dialog as its parent, so it becomes the dialog's top layout, which
// every subclass fills.
CConstantFieldsDlg::CConstantFieldsDlg(QWidget* parent, int dialogId, const QString& caption)
    : QDialog(parent), layout_(new QVBoxLayout(this)) {
    SetControlId(this, dialogId);
    setWindowTitle(caption);
}

QLineEdit* CConstantFieldsDlg::AddNumber(QGridLayout& grid, QWidget* parent, const QString& label, int editId,
                                         double* member, int unitId, std::string* unitMember, const QString& unitText) {
    QLineEdit* edit = AddEditRow(grid, label, editId, FieldKind::Number, parent);
    // The member pointer is kept and dereferenced in DoModal and accept, so the double must live
    // as long as the dialog runs; the subclasses' own members do.
    fields_.push_back({edit, member});
    // A unit label is made only when there is a unit id or a text, and it is bound to a string
    // only when unitMember is given. DoModal replaces a bound label's text with that string, so
    // the text given here stays only on unbound labels, such as the slope threshold's degrees.
    if (unitId != 0 || !unitText.isEmpty()) {
        QLabel* unit = AddUnitLabel(grid, unitId, parent);
        unit->setText(unitText);
        if (unitMember) units_.push_back({unit, unitMember});
    }
    return edit;
}

void CConstantFieldsDlg::SetRange(QLineEdit* edit, double minimum, double maximum) {
    // Every field that uses this edit gets the range; an edit that belongs to no field changes
    // nothing.
    for (Field& f : fields_)
        if (f.edit == edit) {
            f.ranged = true;
            f.minimum = minimum;
            f.maximum = maximum;
        }
}

void CConstantFieldsDlg::AddNote(QVBoxLayout& layout, QWidget* parent, const QString& text) {
    auto* note = new QLabel(text, parent);
    // Plain text format keeps a note from being read as rich-text markup.
    note->setTextFormat(Qt::PlainText);
    layout.addWidget(note);
}

// Each constructor calls this last, so OK and Cancel sit below the groups added before it.
void CConstantFieldsDlg::FinishLayout() { AddOkCancel(*this, *layout_); }

bool CConstantFieldsDlg::DoModal() {
    // Members are read here, at each run and not at construction, so the command functions can set
    // them after building the dialog.
    for (const Unit& u : units_)
        if (u.label) u.label->setText(ToQt(*u.member));
    for (const Field& f : fields_) SetFieldNumber(f.edit, *f.member);
    LoadMore();
    return RunModal(*this);
}

void CConstantFieldsDlg::accept() {
    std::vector<double> values;
    FieldReader read(this);
    for (const Field& f : fields_) {
        // Each read starts from the member's current value and goes into a copy. values keeps the
        // copies in field order, so the loop below writes field i from values[i].
        double v = *f.member;
        if (f.ranged) read.NumberInRange(f.edit, v, f.minimum, f.maximum);
        else read.Number(f.edit, v);
        values.push_back(v);
    }
    if (!read.Ok()) return;  // the message was shown; the dialog stays open
    // This is reached only when every field was taken, so either all members change or none do.
    for (std::size_t i = 0; i < fields_.size(); ++i) *fields_[i].member = values[i];
    // StoreMore runs after the numbers are stored, and QDialog::accept ends the dialog only after
    // both.
    StoreMore();
    QDialog::accept();
}

namespace {

// A group box with a grid of fields and a layout for notes under it.
struct FieldGroup {
    QGroupBox* box;
    QGridLayout* grid;
    QVBoxLayout* column;
};

FieldGroup AddGroup(QVBoxLayout& layout, QWidget* parent, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(box);
    // The grid goes into the box's column before any note, so notes fall under the fields.
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    layout.addWidget(box);
    return {box, grid, column};
}

} // namespace

CDepthPairDlg::CDepthPairDlg(QWidget* parent, int dialogId, const QString& caption, const QString& group,
                             const QString& primaryLabel, const QString& roughnessLabel)
    : CConstantFieldsDlg(parent, dialogId, caption) {
    FieldGroup g = AddGroup(*layout_, this, group);
    // The "um" text shows only until DoModal replaces it with m_strPrimaryUnit; the same holds for
    // the roughness unit.
    AddNumber(*g.grid, g.box, primaryLabel, ids::kPrimaryValue, &m_dPrimaryDepth, ids::kPrimaryUnit, &m_strPrimaryUnit,
              QStringLiteral("um"));
    AddNumber(*g.grid, g.box, roughnessLabel, ids::kRoughnessValue, &m_dRoughnessDepth, ids::kRoughnessUnit,
              &m_strRoughnessUnit, QStringLiteral("um"));
    AddNote(*g.column, g.box, QStringLiteral("(Values are specified relative to the mean line.)"));
    FinishLayout();
}

CHscDlg::CHscDlg(QWidget* parent)
    : CDepthPairDlg(parent, ids::kHscDialog, QStringLiteral("High Spot Count"),
                    QStringLiteral("High Spot Count (hsc) Configuration"), QStringLiteral("&Primary Profile (Phsc) Depth"),
                    QStringLiteral("&Roughness Profile (Rhsc) Depth")) {}

CValleyCountDlg::CValleyCountDlg(QWidget* parent)
    : CDepthPairDlg(parent, ids::kValleyCountDialog, QStringLiteral("Valley Count"),
                    QStringLiteral("Valley Count (Vc) Configuration"), QStringLiteral("&Primary Profile (PVc) Depth"),
                    QStringLiteral("&Roughness Profile (RVc) Depth")) {}

CPeakCountDlg::CPeakCountDlg(QWidget* parent)
    : CConstantFieldsDlg(parent, ids::kPeakCountDialog, QStringLiteral("Peak Count")) {
    FieldGroup g = AddGroup(*layout_, this, QStringLiteral("Peak Count (pc) Level Selection"));
    AddNumber(*g.grid, g.box, QStringLiteral("&Primary (Ppc) Peak Count Level"), ids::kPrimaryValue,
              &m_dPrimaryLevel, ids::kPrimaryUnit, &m_strPrimaryUnit, QStringLiteral("um"));
    AddNumber(*g.grid, g.box, QStringLiteral("&Roughness (Rpc) Peak Count Level"), ids::kRoughnessValue,
              &m_dRoughnessLevel, ids::kRoughnessUnit, &m_strRoughnessUnit, QStringLiteral("um"));
    AddNumber(*g.grid, g.box, QStringLiteral("&Waviness (Wpc) Peak Count Level"), ids::kWavinessValue,
              &m_dWavinessLevel, ids::kWavinessUnit, &m_strWavinessUnit, QStringLiteral("um"));
    AddNote(*g.column, g.box, QStringLiteral("Upper boundary is Level / 2"));
    AddNote(*g.column, g.box, QStringLiteral("Lower boundary is  -Level / 2"));
    FinishLayout();
}

CDiscriminationDlg::CDiscriminationDlg(QWidget* parent)
    : CConstantFieldsDlg(parent, ids::kDiscriminationDialog, QStringLiteral("Height and Crossing Discrimination")) {
    FieldGroup g = AddGroup(*layout_, this, QStringLiteral("Discrimination for Psm, Wsm, Rsm, Wc, Rc"));
    // The percent fields take no unit id and no unit member, so their "%" label never changes.
    AddNumber(*g.grid, g.box, QStringLiteral("Height Discrimination (Pz, Wz, Rz)"), ids::kHeightDiscrimination,
              &m_dHeightPercent, 0, nullptr, QStringLiteral("%"));
    AddNumber(*g.grid, g.box, QStringLiteral("Sampling Length Discrimination (l)"),
              ids::kSamplingLengthDiscrimination, &m_dSamplingLengthPercent, 0, nullptr, QStringLiteral("%"));
    FinishLayout();
}

CExtremeSlopesDlg::CExtremeSlopesDlg(QWidget* parent)
    : CConstantFieldsDlg(parent, ids::kExtremeSlopesDialog, QStringLiteral("Extreme Slopes  Display")) {
    FieldGroup g = AddGroup(*layout_, this, QStringLiteral("Extreme Slope Highlighting"));
    highlight_ = new QCheckBox(QStringLiteral("Highlight Extreme Roughness Slopes"), g.box);
    SetControlId(highlight_, ids::kSlopeHighlight);
    g.grid->addWidget(highlight_, 0, 0, 1, 3);
    // The threshold stays editable whatever the check box shows.
    QLineEdit* threshold = AddNumber(*g.grid, g.box, QStringLiteral("Slope Threshold"), ids::kSlopeThreshold,
                                     &m_dThresholdDegrees, ids::kSlopeUnit, nullptr, QStringLiteral("deg."));
    // accept refuses threshold values outside 0 to 89.9 degrees and leaves the dialog open.
    SetRange(threshold, 0.0, 89.9);
    FinishLayout();
}

// LoadMore runs in DoModal after the fields are filled. StoreMore runs only after an accepted OK,
// so Cancel leaves m_bHighlight unchanged.
void CExtremeSlopesDlg::LoadMore() { highlight_->setChecked(m_bHighlight); }
void CExtremeSlopesDlg::StoreMore() { m_bHighlight = highlight_->isChecked(); }

// ---- The commands' side ---------------------------------------------------------------------

namespace {

bool RunDepthPair(CDepthPairDlg& dialog, HeightPairDialogData& d) {
    // Both depths share d.unit. Only the two numbers are copied back, and only on OK; the unit
    // strings are not.
    dialog.m_strPrimaryUnit = dialog.m_strRoughnessUnit = d.unit;
    dialog.m_dPrimaryDepth = d.primary;
    dialog.m_dRoughnessDepth = d.roughness;
    if (!dialog.DoModal()) return false;
    d.primary = dialog.m_dPrimaryDepth;
    d.roughness = dialog.m_dRoughnessDepth;
    return true;
}

} // namespace

bool QtCommandDialogs::HighSpotCount(HeightPairDialogData& d) {
    CHscDlg dialog(Parent());
    return RunDepthPair(dialog, d);
}

bool QtCommandDialogs::ValleyCount(HeightPairDialogData& d) {
    CValleyCountDlg dialog(Parent());
    return RunDepthPair(dialog, d);
}

bool QtCommandDialogs::PeakCount(PeakCountDialogData& d) {
    CPeakCountDlg dialog(Parent());
    // All three levels show d.unit as their unit text.
    dialog.m_strPrimaryUnit = dialog.m_strRoughnessUnit = dialog.m_strWavinessUnit = d.unit;
    dialog.m_dPrimaryLevel = d.primary;
    dialog.m_dRoughnessLevel = d.roughness;
    dialog.m_dWavinessLevel = d.waviness;
    if (!dialog.DoModal()) return false;
    d.primary = dialog.m_dPrimaryLevel;
    d.roughness = dialog.m_dRoughnessLevel;
    d.waviness = dialog.m_dWavinessLevel;
    return true;
}

bool QtCommandDialogs::Discrimination(DiscriminationDialogData& d) {
    CDiscriminationDlg dialog(Parent());
    dialog.m_dHeightPercent = d.heightPercent;
    dialog.m_dSamplingLengthPercent = d.samplingLengthPercent;
    if (!dialog.DoModal()) return false;
    d.heightPercent = dialog.m_dHeightPercent;
    d.samplingLengthPercent = dialog.m_dSamplingLengthPercent;
    return true;
}

bool QtCommandDialogs::ExtremeSlopes(ExtremeSlopesDialogData& d) {
    CExtremeSlopesDlg dialog(Parent());
    dialog.m_dThresholdDegrees = d.thresholdDegrees;
    // Any positive highlight value checks the box. OK writes back 1 or 0, so any other positive
    // value comes back as 1.
    dialog.m_bHighlight = d.highlight > 0;
    if (!dialog.DoModal()) return false;
    d.thresholdDegrees = dialog.m_dThresholdDegrees;
    d.highlight = dialog.m_bHighlight ? 1 : 0;
    return true;
}

} // namespace rg
