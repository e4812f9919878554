/*
 * Keeps a cached image of the client area that is rebuilt through the subclass's RenderPicture by
 * OnUpdate and on every resize, then paints it with DrawOverlay's marks on top. The clipboard copy
 * repeats the same composition on a copy of the cache, so the copy never disturbs it. Context-menu
 * items and display keys become command ids: the subclass's own commands are answered first, and
 * the rest go to the query or handler set from outside.
 */
#include "app/views/GraphViewBase.h"

#include "analysis/document/RugolithDoc.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QPainter>

namespace rg {

CGraphViewBase::CGraphViewBase(CRugolithDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    // The view paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void CGraphViewBase::RebuildPicture() {
    RemakeViewImage(picture_, size(), this, Background());
    DrawOrSayMemoryIsShort(picture_, Background(),
                           [this](QPainter& painter) { RenderPicture(painter, QRect(QPoint(0, 0), picture_.size())); });
}

void CGraphViewBase::OnUpdate() {
    RebuildPicture();
    update();
}

QImage CGraphViewBase::RenderWindowPicture() {
    // A copy taken before the first resize, or after a size change that has not rebuilt the cache
    // yet, finds it stale and rebuilds it first.
    if (picture_.size() != size()) RebuildPicture();
    QImage image = picture_.copy();
    QPainter painter(&image);
    DrawOverlay(painter);
    return image;
}

void CGraphViewBase::OnEditCopy() {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(RenderWindowPicture());
}

void CGraphViewBase::paintEvent(QPaintEvent*) {
    // The cache is checked here too, so the first paint never draws an empty or wrongly sized
    // image.
    if (picture_.size() != size()) RebuildPicture();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    DrawOverlay(painter);
}

void CGraphViewBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RebuildPicture();
}

CommandState CGraphViewBase::ContextCommandState(int commandId) const {
    CommandState state{true, false};
    if (OwnCommandState(commandId, state)) return state;
    // Without a query set, every command that is not the view's own shows enabled and unchecked.
    return query_ ? query_(commandId) : CommandState{true, false};
}

void CGraphViewBase::RunContextCommand(int commandId) {
    if (!RunOwnCommand(commandId)) Raise(commandId);
}

void CGraphViewBase::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    FillContextMenu(menu);
    menu.exec(event->globalPos());
}

void CGraphViewBase::keyPressEvent(QKeyEvent* event) {
    if (const int id = DisplayKeyCommand(event->text())) Raise(id);
    // The key still goes to QWidget's own handling after any command is raised.
    QWidget::keyPressEvent(event);
}

} // namespace rg
