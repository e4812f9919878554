/*
 * Shows the free-form nominal geometry as an editable two-column X/Z table beside a preview plot,
 * with fit, filter and fixed-start settings below. Each filled cell stores the exact number it was
 * made from under kKeptRole; editing a cell clears that value so the typed text counts. Every
 * edit, Update Graph click or axis-limit change re-reads the table into tableX_ and tableZ_ and
 * replots it. accept refuses a cell that is no number, then copies the table, the choices and the
 * preview's current limits into values_.
 */
#include "dialogs/FreeFormDlg.h"

#include "dialogs/DialogParts.h"
#include "dialogs/KeptNumberFields.h"
#include "dialogs/ReceivingProfileWnd.h"
#include "dialogs/rules/FreeFormRules.h"
#include "resources/DialogIds.h"
#include "resources/FormDialogIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace rg {
namespace {

namespace id = ids::freeform;

// The background colour of the table cells.
const QColor kCellColour(255, 255, 224);
// The exact value a cell was filled with, for as long as the user leaves the cell alone.
constexpr int kKeptRole = Qt::UserRole + 1;

// Sets the id and returns the widget, so creation and naming fit in one expression.
template <class W>
W* WithId(W* widget, int controlId) {
    SetControlId(widget, controlId);
    return widget;
}

} // namespace

FreeFormDlg::FreeFormDlg(QWidget* parent, const FreeFormDialogValues& values, AxisLimitsPrompt axisLimits)
    : QDialog(parent), values_(values), axisLimits_(std::move(axisLimits)) {
    setWindowTitle(QStringLiteral("Free Form Geometry"));
    SetControlId(this, ids::kFreeFormDialog);
    const bool metric = values_.metric;

    auto* geometryBox = new QGroupBox(QStringLiteral("Nominal &Geomtery"), this);
    auto* g = new QGridLayout(geometryBox);
    // The table has a fixed kNominalTableRows rows and two columns, and the Number field kind
    // applies to the whole table.
    grid_ = WithId(new QTableWidget(kNominalTableRows, 2, geometryBox), id::kGrid);
    SetFieldKind(grid_, FieldKind::Number);
    // The header units follow the metric flag.
    grid_->setHorizontalHeaderLabels({metric ? QStringLiteral("X (mm)") : QStringLiteral("X (in)"),
                                      metric ? QStringLiteral("Z (\u00B5m)") : QStringLiteral("Z (\u00B5in)")});
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 110);
    grid_->setColumnWidth(1, 110);
    grid_->setWordWrap(false);
    // Both columns and the scroll bar in view.
    grid_->setMinimumWidth(2 * 110 + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth());
    QPalette cells = grid_->palette();
    cells.setColor(QPalette::Base, kCellColour);
    grid_->setPalette(cells);
    // The table spans three grid rows in column 0. The preview, the buttons and the fit choices
    // stack in columns 1 to 3.
    g->addWidget(grid_, 0, 0, 3, 1);
    preview_ = WithId(new CReceivingProfileWnd(geometryBox), id::kPreview);
    preview_->setMinimumSize(420, 260);
    g->addWidget(preview_, 0, 1, 1, 3);
    auto* update = WithId(new QPushButton(QStringLiteral("&Update Graph"), geometryBox), id::kUpdateGraph);
    auto* xScaling = WithId(new QPushButton(QStringLiteral("&X Scaling"), geometryBox), id::kXScaling);
    auto* yScaling = WithId(new QPushButton(QStringLiteral("&Y Scaling"), geometryBox), id::kYScaling);
    g->addWidget(update, 1, 1);
    g->addWidget(xScaling, 1, 2);
    g->addWidget(yScaling, 1, 3);
    auto* fits = new QHBoxLayout;
    const char* fitTexts[] = {"Least &Squares Fit", "Minimum &Zone Fit"};
    for (int i = 0; i < 2; ++i) {
        auto* b = WithId(new QRadioButton(QString::fromUtf8(fitTexts[i]), geometryBox), id::kFitButtons[i]);
        fit_.Add(b);
        fits->addWidget(b);
    }
    g->addLayout(fits, 2, 1, 1, 3);

    auto* filterBox = new QGroupBox(QStringLiteral("Filtering "), this);
    auto* f = new QGridLayout(filterBox);
    auto* note = new QLabel(
        QStringLiteral("Note: this filter is used only during fitting - it does not apply to parameter calculations"), filterBox);
    note->setWordWrap(true);
    f->addWidget(note, 0, 0, 1, 3);
    // A filter index is mapped to a stored filter type only through FreeFormFilterChoice and
    // FreeFormFilterTypeFrom.
    const char* filterTexts[] = {"No Filter", "Spline Filter", "RobustFilter"};
    for (int i = 0; i < 3; ++i) {
        auto* b = WithId(new QRadioButton(QString::fromUtf8(filterTexts[i]), filterBox), id::kFilterButtons[i]);
        filter_.Add(b);
        f->addWidget(b, 1 + i, 0, 1, 3);
    }
    cutoff_ = MakeField(id::kCutoff, FieldKind::Number, filterBox);
    f->addWidget(new QLabel(QStringLiteral("Cutoff: "), filterBox), 4, 0);
    f->addWidget(cutoff_, 4, 1);
    f->addWidget(new QLabel(QStringLiteral("mm"), filterBox), 4, 2);

    // The misspelt title is the dialog's own text.
    auto* startBox = new QGroupBox(QStringLiteral("Filtting"), this);
    auto* s = new QGridLayout(startBox);
    fixedStart_ = WithId(new QCheckBox(QStringLiteral("Fixed Starting Point"), startBox), id::kFixedStart);
    noRotation_ = WithId(new QCheckBox(QStringLiteral("Do not allow rotation"), startBox), id::kNoRotation);
    firstX_ = MakeField(id::kFirstDataPointX, FieldKind::Number, startBox);
    s->addWidget(fixedStart_, 0, 0, 1, 3);
    s->addWidget(noRotation_, 1, 0, 1, 3);
    s->addWidget(new QLabel(QStringLiteral("First Data Point (X)"), startBox), 2, 0);
    s->addWidget(firstX_, 2, 1);
    s->addWidget(new QLabel(QStringLiteral("mm"), startBox), 2, 2);

    auto* layout = new QVBoxLayout(this);
    // A stretch of 1 gives any spare height to the geometry box.
    layout->addWidget(geometryBox, 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(filterBox);
    lower->addWidget(startBox);
    layout->addLayout(lower);
    AddOkCancel(*this, *layout);

    // The table: the points' texts, each cell keeping the exact value behind its text.
    const int count = std::min({static_cast<int>(values_.xMM.size()), static_cast<int>(values_.zUM.size()), kNominalTableRows});
    {
        // Blocking signals keeps itemChanged from firing while filling, which would clear the kept
        // values just stored.
        const QSignalBlocker quiet(grid_);
        for (int row = 0; row < count; ++row) {
            const double x = values_.xMM[static_cast<std::size_t>(row)];
            const double z = values_.zUM[static_cast<std::size_t>(row)];
            auto* xItem = new QTableWidgetItem(ToQt(NominalXText(x, metric)));
            xItem->setData(kKeptRole, x);
            auto* zItem = new QTableWidgetItem(ToQt(NominalZText(z, metric)));
            zItem->setData(kKeptRole, z);
            grid_->setItem(row, 0, xItem);
            grid_->setItem(row, 1, zItem);
        }
    }

    // Index 0 is least squares and index 1 is minimum zone.
    fit_.SetIndex(values_.leastSquares ? 0 : 1);
    filter_.SetIndex(FreeFormFilterChoice(values_.filterType));
    ShowKeptNumber(cutoff_, values_.filterCutoffMM);
    fixedStart_->setChecked(values_.fixedStart);
    ShowKeptNumber(firstX_, values_.firstDataPointXMM);
    // The check box shows the opposite of allowTilt.
    noRotation_->setChecked(!values_.allowTilt);

    preview_->ShowLimits(metric, values_.previewMaxXMM, values_.previewMinXMM, values_.previewMaxYUM, values_.previewMinYUM);

    // The handlers are connected after the table is filled, so the initial fill triggers none of
    // them.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { OnCellChanged(item); });
    connect(update, &QPushButton::clicked, this, [this] { ReadTable(); });
    connect(xScaling, &QPushButton::clicked, this, [this] { AskLimits(true); });
    connect(yScaling, &QPushButton::clicked, this, [this] { AskLimits(false); });
    filter_.OnClicked([this](int) {
        // Records that the user touched the filter choice. FreeFormFilterTypeFrom gets this flag
        // together with the stored type.
        filterChosen_ = true;
        ApplyEnabling();
    });
    connect(fixedStart_, &QCheckBox::clicked, this, [this] { ApplyEnabling(); });
    ApplyEnabling();
    // Draws the initial plot from the filled table.
    ReadTable();
}

void FreeFormDlg::ApplyEnabling() {
    // The cutoff applies only when some filter is chosen (index 0 is "No Filter"); the first X
    // applies only with a fixed start.
    cutoff_->setEnabled(filter_.Index() != 0);
    firstX_->setEnabled(fixedStart_->isChecked());
}

NominalCells FreeFormDlg::Cells() const {
    // The returned callable reads one cell's text, plus its kept value if it still has one. A cell
    // with no item gives a default NominalCell.
    return [this](int row, int column) {
        NominalCell c;
        if (const QTableWidgetItem* item = grid_->item(row, column)) {
            c.text = FromQt(item->text());
            const QVariant kept = item->data(kKeptRole);
            if (kept.isValid()) c.kept = kept.toDouble();
        }
        return c;
    };
}

int FreeFormDlg::ReadTable() {
    // rg:: selects the free function instead of this member. It fills tableX_ and tableZ_, and its
    // count is both plotted and returned.
    const int count = rg::ReadTable(Cells(), grid_->rowCount(), values_.metric, tableX_, tableZ_);
    preview_->RebuildLayers();
    preview_->PlotCurve(tableX_.data(), tableZ_.data(), count);
    return count;
}

void FreeFormDlg::OnCellChanged(QTableWidgetItem* item) {
    if (!item) return;
    {
        // The user's text now stands for the cell.
        const QSignalBlocker quiet(grid_);
        // Blocking signals stops this setData from emitting itemChanged again and re-entering this
        // handler.
        item->setData(kKeptRole, QVariant());
    }
    ReadTable();
}

void FreeFormDlg::AskLimits(bool xAxis) {
    // The table is re-read after the limits change so the curve is redrawn on the new axes.
    AskPreviewAxisLimits(this, axisLimits_, xAxis ? PreviewAxis::X : PreviewAxis::Y, *preview_);
    ReadTable();
}

void FreeFormDlg::accept() {
    FieldReader reader(this);
    FreeFormDialogValues v = values_;
    // The cutoff is read into a local, so "No Filter" can keep the stored value.
    double cutoff = v.filterCutoffMM;
    // The cutoff must lie between 0 and kMaxFreeFormCutoffMM.
    ReadKeptNumberInRange(reader, cutoff_, cutoff, 0.0, kMaxFreeFormCutoffMM);
    ReadKeptNumber(reader, firstX_, v.firstDataPointXMM);
    if (!reader.Ok()) return;
    // A point that is no number would end the table there unseen: it is named instead.
    if (const auto unreadable = FirstUnreadableNominalCell(Cells(), grid_->rowCount())) {
        // Moves to the offending cell before the message, so the user sees which point to fix.
        grid_->setCurrentCell(unreadable->first, unreadable->second);
        reader.Require(false, kEnterNumberText, grid_);
        return;
    }
    // Re-reading makes tableX_ and tableZ_ match the cells as they are now.
    ReadTable();
    v.xMM = tableX_;
    v.zUM = tableZ_;
    v.leastSquares = fit_.Index() == 0;
    v.filterType = FreeFormFilterTypeFrom(filter_.Index(), values_.filterType, filterChosen_);
    if (filter_.Index() != 0) v.filterCutoffMM = cutoff;  // "No Filter" leaves the stored cutoff
    v.fixedStart = fixedStart_->isChecked();
    v.allowTilt = !noRotation_->isChecked();
    // The saved limits are the preview's current ones, including any changed through X or Y
    // Scaling.
    v.previewMaxXMM = preview_->Graph().xMaximum;
    v.previewMinXMM = preview_->Graph().xMinimum;
    v.previewMaxYUM = preview_->yMaximum;
    v.previewMinYUM = preview_->yMinimum;
    values_ = v;
    QDialog::accept();
}

} // namespace rg
