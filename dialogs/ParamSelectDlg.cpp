/*
 * Runs the parameter selection dialog: the constructor builds the two lists and the button column,
 * LoadControls gives every parameter an id and hands it to the picker, and done turns the picker's
 * selected ids back into entries of m_all. Tolerance edits change rows of m_all and the item
 * texts, and the selected array is rebuilt from those rows when the dialog closes.
 * QtCommandDialogs::ParameterSelection copies both arrays back only when RunModal reports OK.
 */
#include "dialogs/ParamSelectDlg.h"

#include "dialogs/QtCommandDialogs.h"
#include "dialogs/ToleranceDlg.h"
#include "dialogs/rules/ToleranceRules.h"
#include "dialogs/rules/ToleranceTexts.h"
#include "output/SettingsFile.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rg {

CParamSelectDlg::CParamSelectDlg(QWidget* parent) : ExchangeDialog(parent), picker_(this) {
    using namespace param_select_ids;
    SetControlId(this, kDialog);
    setWindowTitle(QStringLiteral("Parameter Selection"));
    auto* group = new QGroupBox(QStringLiteral("Parameters"), this);
    auto* grid = new QGridLayout(group);
    CParamListPicker::Controls& c = controls_;
    c.available = MakeControl<QListWidget>(kAvailable, group);
    c.selected = MakeControl<QListWidget>(kSelected, group);
    auto* availableLabel = new QLabel(QStringLiteral("  A&vailable"), group);
    auto* selectedLabel = new QLabel(QStringLiteral("  &Selected"), group);
    availableLabel->setBuddy(c.available);
    selectedLabel->setBuddy(c.selected);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(selectedLabel, 0, 2);
    grid->addWidget(c.available, 1, 0);
    grid->addWidget(c.selected, 1, 2);

    auto* buttons = new QVBoxLayout;
    // Each entry pairs the address of a Controls member with its control id and caption, so the
    // loop below fills controls_ before Attach uses it.
    const std::pair<QPushButton**, std::pair<int, const char*>> made[] = {
        {&c.add, {kAdd, "&Add >"}},          {&c.addAll, {kAddAll, "Add All >>"}},
        {&c.remove, {kRemove, "< &Remove"}}, {&c.removeAll, {kRemoveAll, "<< Remove All"}},
        {&c.up, {kUp, "&Up"}},               {&c.down, {kDown, "&Dn"}},
        {&c.tolerance, {kTolerance, "&Tolerance"}},
    };
    // Each button is made with its id and caption and has auto-default turned off, so a focused
    // list button does not take Enter from the default button.
    for (const auto& [button, idAndText] : made) {
        *button = MakeControl<QPushButton>(idAndText.first, QString::fromUtf8(idAndText.second), group);
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);

    QDialogButtonBox* box = MakeOkCancel(this);
    // Enter adds the chosen parameters, as the template's default button.
    for (QAbstractButton* b : box->buttons())
        if (auto* push = qobject_cast<QPushButton*>(b)) push->setDefault(false), push->setAutoDefault(false);
    c.add->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(box);
    picker_.OnTolerance([this] { EditTolerance(); });
}

void CParamSelectDlg::LoadControls() {
    // The entries not selected take the first ids, the selected ones the ids after them.
    int id = 0;
    // Example: with five entries of which two are selected, the other three get ids 0 to 2 in
    // m_all order and the selected ones get 3 and 4 in display order. An entry counts as selected
    // when FindEntryByName finds its name in m_selected.
    const int selectedCount = static_cast<int>(m_selected.size());
    for (const ParameterEntry& e : m_all)
        if (FindEntryByName(e.Name, m_selected.data(), selectedCount) < 0) picker_.AddAvailable(FormatEntryText(e, m_bMetric), id++);
    for (const ParameterEntry& e : m_selected) picker_.AddSelected(FormatEntryText(e, m_bMetric), id++);
    picker_.Attach(controls_);
}

void CParamSelectDlg::EditTolerance() {
    const int id = picker_.ToleranceItem();
    if (id < 0) return;
    // The row is found by passing the item's text to FindEntryByName. Without a match, as without
    // a tolerance item, nothing is edited.
    const int index = FindEntryByName(picker_.ItemText(id), m_all.data(), static_cast<int>(m_all.size()));
    if (index < 0) return;
    ParameterEntry& entry = m_all[static_cast<std::size_t>(index)];
    ToleranceEdit edit = ParameterToleranceEdit(entry, m_bMetric);
    // Cancel in the tolerance editor leaves the entry and its item text unchanged.
    if (!rg::EditTolerance(this, entry.Name, m_bMetric ? entry.MetricUnit : entry.InchUnit, edit)) return;
    ApplyParameterTolerance(edit, m_bMetric, entry);
    // The new text is stored under the same id, so the item keeps its place and later lookups by
    // text use the new text.
    picker_.SetItemText(id, FormatEntryText(entry, m_bMetric));
}

void CParamSelectDlg::done(int result) {
    std::vector<ParameterEntry> rebuilt;
    // Items whose text matches no row of m_all are dropped. Matched rows are copied with their
    // edited tolerances, in the picker's order.
    for (int id : picker_.SelectedIds()) {
        const int index = FindEntryByName(picker_.ItemText(id), m_all.data(), static_cast<int>(m_all.size()));
        if (index >= 0) rebuilt.push_back(m_all[static_cast<std::size_t>(index)]);
    }
    m_selected = std::move(rebuilt);
    ExchangeDialog::done(result);
}

bool QtCommandDialogs::ParameterSelection(ParameterSelectionDialogData& d) {
    CParamSelectDlg dialog(parent_);
    dialog.m_bMetric = d.metric;
    dialog.m_all = d.available;
    dialog.m_selected = d.selected;
    if (!RunModal(dialog)) return false;
    d.available = dialog.m_all;
    d.selected = dialog.m_selected;
    return true;
}

} // namespace rg
