/*
 * Lays out the filter cutoff dialog as six groups of radio buttons and fields, fills them from a
 * copy of the caller's data, and keeps the bandwidth text and the enabling current as choices
 * change. Button texts, the bandwidth text, which controls are enabled, and the discard choice
 * after a type change all come from rule functions; this code only wires widgets to them. accept
 * reads the typed numbers and checks a user discard length. Only when every field reads correctly
 * does it copy every choice into data_, which QtCommandDialogs::FilterCutoff hands back after OK.
 */
#include "dialogs/FilterCutoffDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/KeptNumberFields.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/rules/FilterCutoffRules.h"
#include "platform/core/Numbers.h"
#include "resources/DialogIds.h"
#include "resources/FormDialogIds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rg {
namespace {

namespace id = ids::filter;

// Makes a radio button with its id and adds it to the group; the order of Add calls is the index
// order the group's Index and SetIndex use below.
QRadioButton* AddRadio(RadioGroup& group, QWidget* parent, int controlId, const QString& text) {
    auto* button = new QRadioButton(text, parent);
    SetControlId(button, controlId);
    group.Add(button);
    return button;
}

QLabel* AddLabel(QWidget* parent, int controlId, const QString& text) {
    auto* label = new QLabel(text, parent);
    // A controlId of 0 leaves the label without an id, as with the bandwidth caption.
    if (controlId) SetControlId(label, controlId);
    return label;
}

QLineEdit* AddNumberEdit(QWidget* parent, int controlId) { return MakeField(controlId, FieldKind::Number, parent); }

} // namespace

FilterCutoffDlg::FilterCutoffDlg(QWidget* parent, const FilterCutoffDialogData& data) : QDialog(parent), data_(data) {
    setWindowTitle(QStringLiteral("Filter Cutoff Selection"));
    SetControlId(this, ids::kFilterCutoffDialog);
    const bool metric = data_.metric;

    auto* lsBox = new QGroupBox(QStringLiteral("&Short (ls)"), this);
    auto* lsLayout = new QVBoxLayout(lsBox);
    // The standard λs buttons take indices 0 up to kLsUserIndex - 1, with texts in metric or inch
    // units. The user button at kLsUserIndex comes last and has no text; its value field and unit
    // sit beside it.
    for (int i = 0; i < kLsUserIndex; ++i) lsLayout->addWidget(AddRadio(ls_, lsBox, id::kLsButtons[i], ToQt(LsButtonText(i, metric))));
    auto* lsUserRow = new QHBoxLayout;
    lsUserRow->addWidget(AddRadio(ls_, lsBox, id::kLsButtons[kLsUserIndex], QString()));
    userLs_ = AddNumberEdit(lsBox, id::kUserLs);
    lsUserRow->addWidget(userLs_);
    lsUserRow->addWidget(AddLabel(lsBox, id::kUserLsUnit, ToQt(LsUnitText(metric))));
    lsLayout->addLayout(lsUserRow);

    auto* lcBox = new QGroupBox(QStringLiteral("&Roughness (lc)"), this);
    auto* lcLayout = new QVBoxLayout(lcBox);
    // The λc group uses the same pattern, with the user button at kLcUserIndex.
    for (int i = 0; i < kLcUserIndex; ++i) lcLayout->addWidget(AddRadio(lc_, lcBox, id::kLcButtons[i], ToQt(LcButtonText(i, metric))));
    auto* lcUserRow = new QHBoxLayout;
    lcUserRow->addWidget(AddRadio(lc_, lcBox, id::kLcButtons[kLcUserIndex], QString()));
    userLc_ = AddNumberEdit(lcBox, id::kUserLc);
    lcUserRow->addWidget(userLc_);
    lcUserRow->addWidget(AddLabel(lcBox, id::kUserLcUnit, ToQt(LcUnitText(metric))));
    lcLayout->addLayout(lcUserRow);

    auto* bandBox = new QGroupBox(QStringLiteral("Bandwidth"), this);
    auto* bandLayout = new QVBoxLayout(bandBox);
    bandLayout->addWidget(AddLabel(bandBox, 0, QStringLiteral("( lc : ls ) Ratio")));
    // Read-only: only ShowBandwidth writes this field.
    bandwidth_ = MakeField(id::kBandwidth, FieldKind::Text, bandBox);
    bandwidth_->setReadOnly(true);
    bandwidth_->setAlignment(Qt::AlignCenter);
    bandLayout->addWidget(bandwidth_);

    auto* typeBox = new QGroupBox(QStringLiteral("T&ype"), this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    const char* typeTexts[] = {"&Gaussian", "Spli&ne Gauss", "&13565 (val sup)", "Ro&bust"};
    // Four filter types are added; their indices follow the kTypeButtons order.
    for (int i = 0; i < 4; ++i) typeLayout->addWidget(AddRadio(type_, typeBox, id::kTypeButtons[i], QString::fromUtf8(typeTexts[i])));

    tensionGroup_ = new QGroupBox(QStringLiteral("Spline &Tension"), this);
    SetControlId(tensionGroup_, id::kTensionGroup);
    auto* tensionLayout = new QVBoxLayout(tensionGroup_);
    tensionLayout->addWidget(AddRadio(tension_, tensionGroup_, id::kTensionButtons[0], QStringLiteral("&Form-Following")));
    tensionLayout->addWidget(AddRadio(tension_, tensionGroup_, id::kTensionButtons[1], QStringLiteral("&Gaussian-Like")));

    auto* discardBox = new QGroupBox(QStringLiteral("End Region &Discard"), this);
    auto* discardLayout = new QGridLayout(discardBox);
    const char* discardTexts[] = {"Default", "1/2 Cutoff", "1 Cutoff", "Other Discard Length"};
    for (int i = 0; i < 4; ++i)
        discardLayout->addWidget(AddRadio(discard_, discardBox, id::kDiscardButtons[i], QString::fromUtf8(discardTexts[i])), i, 0, 1, 3);
    discardLength_ = AddNumberEdit(discardBox, id::kDiscardLength);
    discardLayout->addWidget(discardLength_, 4, 1);
    // The discard length uses the λc unit text.
    discardLayout->addWidget(AddLabel(discardBox, id::kDiscardUnit, ToQt(LcUnitText(metric))), 4, 2);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // λs and λc span rows 0 and 1 side by side, and the bandwidth spans both columns in row 2;
    // type, tension and discard stack in column 2.
    grid->addWidget(lsBox, 0, 0, 2, 1);
    grid->addWidget(lcBox, 0, 1, 2, 1);
    grid->addWidget(bandBox, 2, 0, 1, 2);
    grid->addWidget(typeBox, 0, 2);
    grid->addWidget(tensionGroup_, 1, 2);
    grid->addWidget(discardBox, 2, 2);
    AddOkCancel(*this, *layout);

    // The choices are set before any handler is attached. ApplyEnabling and ShowBandwidth then run
    // once at the end to match them.
    ls_.SetIndex(data_.lsChoice);
    lc_.SetIndex(data_.lcChoice);
    type_.SetIndex(data_.filterType);
    tension_.SetIndex(data_.splineTension);
    discard_.SetIndex(data_.discardChoice);
    // The typed values are shown with ShowKeptNumber, and accept reads them back with
    // ReadKeptNumber.
    ShowKeptNumber(userLs_, data_.userLs);
    ShowKeptNumber(userLc_, data_.userLc);
    ShowKeptNumber(discardLength_, data_.discardLength);

    // Changing either cutoff changes the ratio and possibly the enabling, so both refresh.
    const auto onCutoff = [this](int) {
        ShowBandwidth();
        ApplyEnabling();
    };
    ls_.OnClicked(onCutoff);
    lc_.OnClicked(onCutoff);
    // A type change may move the discard choice before the enabling is recomputed.
    type_.OnClicked([this](int type) { OnFilterType(type); });
    discard_.OnClicked([this](int) { ApplyEnabling(); });
    ApplyEnabling();
    ShowBandwidth();
}

void FilterCutoffDlg::ShowBandwidth() {
    // The standard flags in data_ follow the current choices live; accept sets them again on its
    // own copy.
    data_.lsStandard = ls_.Index() != kLsUserIndex;
    data_.lcStandard = lc_.Index() != kLcUserIndex;
    bandwidth_->setText(ToQt(BandwidthText(ls_.Index(), lc_.Index())));
}

void FilterCutoffDlg::ApplyEnabling() {
    // One rule call decides all enabling from the four current indices. Among the discard radios,
    // only the half-cutoff button (index 1) is switched on its own.
    const FilterCutoffEnabling e = FilterCutoffEnablingFor(type_.Index(), discard_.Index(), ls_.Index(), lc_.Index());
    tensionGroup_->setEnabled(e.splineTension);
    discard_.Button(1)->setEnabled(e.halfCutoff);
    discardLength_->setEnabled(e.discardLength);
    userLs_->setEnabled(e.userLs);
    userLc_->setEnabled(e.userLc);
}

void FilterCutoffDlg::OnFilterType(int type) {
    // The discard choice is set first, so the enabling reflects the choice the rule may have just
    // changed.
    discard_.SetIndex(DiscardChoiceAfterFilterType(type, discard_.Index()));
    ApplyEnabling();
}

void FilterCutoffDlg::accept() {
    FieldReader reader(this);
    // Reads go into a copy, so a failed read leaves data_ as it was and the dialog open.
    FilterCutoffDialogData d = data_;
    ReadKeptNumber(reader, userLs_, d.userLs);
    ReadKeptNumber(reader, userLc_, d.userLc);
    ReadKeptNumber(reader, discardLength_, d.discardLength);
    // Index 3 is "Other Discard Length", the only choice whose typed length is checked.
    if (discard_.Index() == 3) {
        // A length the ends cannot give is refused, not dropped: a negative one, or one that
        // leaves nothing between the two ends.
        const char* unit = LcUnitText(data_.metric);
        reader.Require(d.discardLength >= 0.0, FormatC("The discard length cannot be negative: enter 0 %s or more.", unit),
                       discardLength_);
        // The upper bound is checked only when a half length is known (above 0). Example: with a
        // half length of 5, a length of 5 is refused and 4.99 is accepted.
        if (data_.halfEvaluatedLength > 0.0)
            reader.Require(d.discardLength < data_.halfEvaluatedLength,
                           FormatC("The discard length must be below %s %s, half of the evaluated length: a longer one "
                                   "leaves nothing to evaluate between the two ends.",
                                   FormatFieldNumber(data_.halfEvaluatedLength, kFieldSignificantDigits).toStdString(), unit),
                           discardLength_);
    }
    // Any failed read or Require keeps the dialog open.
    if (!reader.Ok()) return;
    d.lsChoice = ls_.Index();
    d.lcChoice = lc_.Index();
    d.filterType = type_.Index();
    d.splineTension = tension_.Index();
    d.discardChoice = discard_.Index();
    // The standard flags are recomputed from the saved choices, so they agree with lsChoice and
    // lcChoice.
    d.lsStandard = d.lsChoice != kLsUserIndex;
    d.lcStandard = d.lcChoice != kLcUserIndex;
    data_ = d;
    QDialog::accept();
}

bool QtCommandDialogs::FilterCutoff(FilterCutoffDialogData& data) {
    FilterCutoffDlg dialog(Parent(), data);
    // Cancel returns false and leaves the caller's data untouched.
    if (!RunModal(dialog)) return false;
    data = dialog.Data();
    return true;
}

} // namespace rg
