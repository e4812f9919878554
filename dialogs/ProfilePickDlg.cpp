/*
 * Runs a modal list dialog for picking one text entry from a set, and gives the importers a
 * wrapper around it. The constructor turns the dialog-unit tab stops into pixels using the list
 * font's average letter width. It installs a delegate that paints each item's text at those stops.
 * PickProfile stores the entries and the preselected index, fills the list through OnInitDialog,
 * then runs the dialog. accept is reached by OK or by a double-click, and copies the selected
 * item's text into m_strSelection before closing. QtImporterDialogs::PickProfile turns Cancel into
 * no value and OK into that text.
 */
#include "dialogs/ProfilePickDlg.h"

#include "dialogs/DialogKit.h"
#include "dialogs/QtImporterDialogs.h"
#include "resources/DialogIds.h"
#include "resources/ProfilePickIds.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>

#include <cmath>

namespace rg {

namespace {

// Averages over the 52 ASCII letters, as dialog base units take it; e.g. letters advancing 364 px
// in total give 7.0 px per letter.
double AverageLetterWidth(const QFontMetrics& metrics) {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(letters) / 52.0;
}

// List entries drawn with their tabs expanded to the dialog's tab stops.
class TabStopDelegate final : public QStyledItemDelegate {
public:
    // The stops are pixel positions, handed to QTextOption::setTabArray on every paint.
    TabStopDelegate(QList<qreal> stops, QObject* parent) : QStyledItemDelegate(parent), stops_(std::move(stops)) {}

    // Lets the style draw the item's background, selection and focus with an empty text, then
    // draws the saved text itself with the tab array and no wrapping. This puts columns at the
    // given stops rather than at the style's default tab width.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Clearing the text before drawControl keeps the style from painting it a second time with
        // default tabs.
        opt.text.clear();
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        QTextOption layout;
        layout.setTabArray(stops_);
        layout.setWrapMode(QTextOption::NoWrap);
        painter->save();
        painter->setFont(opt.font);
        // Selected rows use the highlighted-text colour so the text stays readable on the
        // selection fill.
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        painter->drawText(QRectF(area), text, layout);
        painter->restore();
    }

private:
    QList<qreal> stops_;
};

} // namespace

// A horizontal dialog unit is a quarter of the average character width: 40 units at 7.0 px per
// character give lround(40 * 7.0 / 4) = 70 px; lround rounds halves away from zero.
int DialogUnitsToPixels(int dialogUnits, double averageCharWidth) {
    return static_cast<int>(std::lround(dialogUnits * averageCharWidth / 4.0));
}

CProfilePickDlg::CProfilePickDlg(QWidget* parent) : QDialog(parent), list_(new QListWidget(this)) {
    SetControlId(this, ids::kProfilePickDialog);
    setWindowTitle(kProfilePickCaption);
    SetControlId(list_, ids::kProfilePickList);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QList<qreal> stops;
    // Measured with the list's own font, which is the font the delegate paints with.
    const double letter = AverageLetterWidth(list_->fontMetrics());
    for (int dlu : ids::kProfilePickTabStops) stops.append(DialogUnitsToPixels(dlu, letter));
    list_->setItemDelegate(new TabStopDelegate(stops, list_));
    // The minimum width is the second tab stop plus 60 dialog units, so the column after it has
    // room; this needs at least two entries in the stop table.
    list_->setMinimumWidth(DialogUnitsToPixels(ids::kProfilePickTabStops[1] + 60, letter));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), ids::kOk);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), ids::kCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click goes through the same accept override as OK, so the selection is captured the
    // same way.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnListDoubleClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

// The selection is cleared on every call so an earlier result cannot carry over. OnInitDialog must
// run before RunModal so the list is filled when it appears.
int CProfilePickDlg::PickProfile(const std::vector<std::string>& entries, int preselect) {
    entries_ = entries;
    preselect_ = preselect;
    m_strSelection.clear();
    OnInitDialog();
    return RunModal(*this) ? ids::kOk : ids::kCancel;
}

void CProfilePickDlg::OnInitDialog() {
    list_->clear();
    // Sorting is enabled before the items are added, so each addItem lands in its sorted place and
    // row numbers no longer match indices into entries_.
    list_->setSortingEnabled(true);
    for (const std::string& e : entries_) list_->addItem(ToQt(e));
    // The "%2d" numbering keeps the sorted list in file order; the preselected entry is found by
    // its text so that it is the right one whatever the order.
    if (preselect_ >= 0 && preselect_ < static_cast<int>(entries_.size())) {
        // An index outside the entries leaves no row current.
        const QString wanted = ToQt(entries_[static_cast<size_t>(preselect_)]);
        for (int row = 0; row < list_->count(); ++row)
            if (list_->item(row)->text() == wanted) {
                // The first row with matching text wins, so with duplicate texts the first one in
                // sorted order is selected.
                list_->setCurrentRow(row);
                break;
            }
    }
}

void CProfilePickDlg::OnListDoubleClick() { accept(); }

void CProfilePickDlg::accept() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // With nothing selected the result is an empty string, and the wrapper still returns it as a
    // value because the dialog was accepted.
    m_strSelection = selected.isEmpty() ? std::string() : FromQt(selected.front()->text());
    QDialog::accept();
}

std::optional<std::string> QtImporterDialogs::PickProfile(const std::vector<std::string>& entries, int preselect) {
    CProfilePickDlg dialog(parent_);
    // Only OK gives a value; Cancel or closing the window gives nullopt.
    if (dialog.PickProfile(entries, preselect) != ids::kOk) return std::nullopt;
    return dialog.m_strSelection;
}

} // namespace rg
