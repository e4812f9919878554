#include "app/views/GraphViewBase.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>

namespace rg {

CGraphViewBase::CGraphViewBase(CRugolithDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    // The view paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void CGraphViewBase::RebuildPicture() {
    picture_ = MakeViewImage(size(), this, Background());
    QPainter painter(&picture_);
    RenderPicture(painter, QRect(QPoint(0, 0), picture_.size()));
}

void CGraphViewBase::OnUpdate() {
    RebuildPicture();
    update();
}

QImage CGraphViewBase::RenderWindowPicture() {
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
    if (picture_.size() != size()) RebuildPicture();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    DrawOverlay(painter);
}

void CGraphViewBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RebuildPicture();
}

void CGraphViewBase::keyPressEvent(QKeyEvent* event) {
    if (const int id = DisplayKeyCommand(event->text())) Raise(id);
    QWidget::keyPressEvent(event);
}

} // namespace rg
