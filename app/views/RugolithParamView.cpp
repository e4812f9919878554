/*
 * Shows the parameter table in a pane that scrolls vertically. UpdateScrollSizes measures the
 * table at the viewport width to set the scroll range. RebuildPicture then draws only the visible
 * slice into a cached image, offset by the scroll position, and paintEvent copies that image.
 * Resize and OnUpdate run both steps in that order, while scrolling only rebuilds the picture.
 * Copy renders the full-height table, and menu, key and double-click commands are raised to the
 * command handler.
 */
#include "app/views/RugolithParamView.h"

#include "analysis/document/RugolithDoc.h"
#include "resources/ViewIds.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace rg {

CRugolithParamView::CRugolithParamView(CRugolithDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc) {
    setObjectName(QString::fromLatin1(view_ids::kParamViewName));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateScrollSizes();
}

QColor CRugolithParamView::Background() const { return palette().color(QPalette::Window); }

ParameterTableLayout CRugolithParamView::Draw(QPainter& painter, const QRect& r, CRugolithDoc& doc, int columns,
                                              bool printing) {
    // Example: columns 0 with ParameterColumns 3 asks for three. Either source then passes through
    // ClampParameterColumns.
    const int c = columns > 0 ? columns : doc.ParameterColumns;
    return DrawParameterTable(painter, ToGraphRect(r), doc, ClampParameterColumns(c), printing);
}

void CRugolithParamView::UpdateScrollSizes() {
    const QSize client = viewport()->size();
    const int tableHeight = LayoutParameterTable(client.width(), doc_, doc_.ParameterColumns).height;
    // The scroll height is at least the viewport's, so a short table gives a zero range and the
    // as-needed bar stays hidden. Example: a viewport 400 high and a table 1000 high give range
    // 0..600, page step 400, and one table row per single step.
    scrollSize_ = QSize(std::max(1, client.width()), std::max(client.height(), tableHeight));
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, scrollSize_.height() - client.height()));
    bar->setPageStep(std::max(1, client.height()));
    bar->setSingleStep(std::max(1, LayoutParameterTable(client.width(), doc_, doc_.ParameterColumns).rowHeight));
}

void CRugolithParamView::RebuildPicture() {
    // Only the visible part is drawn: a full-size buffer of a long one-column table would be
    // tens of thousands of pixels tall.
    const QSize client = viewport()->size();
    RemakeViewImage(picture_, client, this, Background());
    DrawOrSayMemoryIsShort(picture_, Background(), [this](QPainter& painter) {
        // Shifting the painter up by the scroll value brings the visible slice of the full-size
        // table to the image origin. The image bounds clip the rest.
        painter.translate(0, -verticalScrollBar()->value());
        Draw(painter, QRect(QPoint(0, 0), scrollSize_), doc_);
    });
}

void CRugolithParamView::OnUpdate() {
    // Scroll sizes come first because RebuildPicture reads scrollSize_ and the scroll value that
    // setRange may have clamped.
    UpdateScrollSizes();
    RebuildPicture();
    viewport()->update();
}

QImage CRugolithParamView::RenderTable() const {
    QImage image = MakeViewImage(scrollSize_, this, Background());
    QPainter painter(&image);
    Draw(painter, QRect(QPoint(0, 0), scrollSize_), doc_);
    return image;
}

void CRugolithParamView::OnEditCopy() {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(RenderTable());
}

void CRugolithParamView::paintEvent(QPaintEvent*) {
    // The picture is rebuilt only when its size no longer matches the viewport, for example while
    // it is still empty.
    if (picture_.size() != viewport()->size()) RebuildPicture();
    QPainter painter(viewport());
    painter.drawImage(0, 0, picture_);
}

void CRugolithParamView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Runs after the base handler so the viewport already has its new size.
    OnUpdate();
}

// The deltas are ignored because the picture is redrawn from the scroll bar's current value.
void CRugolithParamView::scrollContentsBy(int, int) {
    RebuildPicture();
    viewport()->update();
}

void CRugolithParamView::wheelEvent(QWheelEvent* event) {
    // One line per notch in the wheel's direction, then the ordinary wheel scrolling.
    verticalScrollBar()->triggerAction(event->angleDelta().y() >= 0 ? QAbstractSlider::SliderSingleStepSub
                                                                    : QAbstractSlider::SliderSingleStepAdd);
    QAbstractScrollArea::wheelEvent(event);
}

void CRugolithParamView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click anywhere in the pane raises Parameter Selection.
    Raise(view_ids::kParameterSelection);
    event->accept();
}

void CRugolithParamView::keyPressEvent(QKeyEvent* event) {
    // Text that DisplayKeyCommand maps to a non-zero id raises that command, and the key still
    // goes to the base handler.
    if (const int id = DisplayKeyCommand(event->text())) Raise(id);
    QAbstractScrollArea::keyPressEvent(event);
}

void CRugolithParamView::FillContextMenu(QMenu& menu) {
    menu.setObjectName(QStringLiteral("Parameter Context"));
    const auto state = [this](int id) { return ContextCommandState(id); };
    const auto run = [this](int id) {
        // Copy is done by the pane itself; every other item is raised to the command handler.
        if (id == view_ids::kEditCopy) OnEditCopy();
        else Raise(id);
    };
    rg::FillContextMenu(menu,
                        {{view_ids::kEditCopy, "&Copy\tCtrl+C"},
                         {0, nullptr},
                         {view_ids::kParameterSelection, "&Parameter Selection\tCtrl+M"},
                         {view_ids::kBearingRatioConfiguration, "Bearing &Ratio Configuration"},
                         {view_ids::kHtpConfiguration, "&Htp Configuration\tCtrl+H"},
                         {0, nullptr}},
                        state, run);
    AddUnitChoice(menu, state, run);
}

CommandState CRugolithParamView::ContextCommandState(int commandId) const {
    // Copy, and every item when no query is set, is answered {true, false}; the rest is whatever
    // the query returns.
    if (commandId == view_ids::kEditCopy || !query_) return CommandState{true, false};
    return query_(commandId);
}

void CRugolithParamView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    FillContextMenu(menu);
    menu.exec(event->globalPos());
}

} // namespace rg
