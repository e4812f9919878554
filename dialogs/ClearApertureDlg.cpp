/*
 * Runs the clear aperture dialog, which chooses between evaluating over a clear aperture (diameter
 * and central discard) and over all data. The radio index drives EnableLengths, which turns the
 * two edits with their captions and unit labels on only for index 0. DoModal must follow setting
 * the members: it fills the controls from them, then runs the dialog. accept checks that enabled
 * lengths parse as numbers and stores the texts as typed, together with the region. The unit texts
 * are shown but never read back.
 */
#include "dialogs/ClearApertureDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/QtCommandDialogs.h"
#include "resources/ExportDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rg {

CClearApertureDlg::CClearApertureDlg(QWidget* parent) : QDialog(parent), region_(this) {
    SetControlId(this, ids::kClearApertureDialog);
    setWindowTitle(QStringLiteral("Clear Aperture Setting"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Asphere Region"), this);
    auto* column = new QVBoxLayout(box);
    // Their order fixes the region index: 0 the clear aperture, 1 all data, which EnableLengths
    // tests.
    const std::pair<int, const char*> radios[] = {{ids::kApertureUseClearAperture, "Use &Clear Aperture"},
                                                   {ids::kApertureUseAllData, "Use &All Data"}};
    for (const auto& [id, text] : radios) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), box);
        SetControlId(radio, id);
        region_.Add(radio);
        column->addWidget(radio);
    }
    auto* grid = new QGridLayout;
    diameter_ = AddEditRow(*grid, QStringLiteral("Clear &Aperture (diameter)"), ids::kApertureDiameter, FieldKind::Number, box);
    units_[0] = AddUnitLabel(*grid, ids::kApertureDiameterUnit, box);
    discard_ = AddEditRow(*grid, QStringLiteral("Central &Discard (width)"), ids::kApertureCentralDiscard, FieldKind::Number, box);
    units_[1] = AddUnitLabel(*grid, ids::kApertureDiscardUnit, box);
    column->addLayout(grid);
    layout->addWidget(box);
    AddOkCancel(*this, *layout);

    // The captions are the labels whose mnemonics reach the edits.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->buddy() == diameter_) labels_[0] = label;
        if (label->buddy() == discard_) labels_[1] = label;
    }
    SetControlId(labels_[0], ids::kApertureDiameterLabel);
    SetControlId(labels_[1], ids::kApertureDiscardLabel);
    // setChecked in DoModal does not emit idClicked, so DoModal calls EnableLengths itself.
    region_.OnClicked([this](int region) { EnableLengths(region); });
}

void CClearApertureDlg::EnableLengths(int region) {
    // Any other region, including -1 when nothing is checked, disables all six widgets.
    const bool on = region == 0;
    for (QWidget* w : {static_cast<QWidget*>(diameter_), static_cast<QWidget*>(discard_),
                       static_cast<QWidget*>(units_[0]), static_cast<QWidget*>(units_[1]),
                       static_cast<QWidget*>(labels_[0]), static_cast<QWidget*>(labels_[1])})
        w->setEnabled(on);
}

bool CClearApertureDlg::DoModal() {
    diameter_->setText(ToQt(m_strDiameter));
    discard_->setText(ToQt(m_strCentralDiscard));
    units_[0]->setText(ToQt(m_strDiameterUnit));
    units_[1]->setText(ToQt(m_strDiscardUnit));
    region_.SetIndex(m_nRegion);
    EnableLengths(m_nRegion);
    return RunModal(*this);
}

void CClearApertureDlg::accept() {
    // Lengths that can be edited must be numbers; the opener converts them.
    if (diameter_->isEnabled()) {
        FieldReader read(this);
        // Both fields parse into one scratch value, since only whether they parse matters; the
        // texts themselves are stored.
        double length = 0.0;
        read.Number(diameter_, length);
        read.Number(discard_, length);
        if (!read.Ok()) return;
    }
    m_strDiameter = FromQt(diameter_->text());
    m_strCentralDiscard = FromQt(discard_->text());
    m_nRegion = region_.Index();
    QDialog::accept();
}

// One unit from the data serves both lengths; Cancel leaves d unchanged.
bool QtCommandDialogs::ClearAperture(ClearApertureDialogData& d) {
    CClearApertureDlg dialog(Parent());
    dialog.m_strDiameter = d.diameter;
    dialog.m_strCentralDiscard = d.centralDiscard;
    dialog.m_strDiameterUnit = dialog.m_strDiscardUnit = d.unit;
    dialog.m_nRegion = d.regionChoice;
    if (!dialog.DoModal()) return false;
    d.diameter = dialog.m_strDiameter;
    d.centralDiscard = dialog.m_strCentralDiscard;
    d.regionChoice = dialog.m_nRegion;
    return true;
}

} // namespace rg
