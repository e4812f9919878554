#pragma once
// The common frame of the spectrum and bearing-ratio panes: the picture of the client size is
// drawn once per update into a cached image and copied to the window on paint; marks that follow
// the mouse (cursors) are drawn over the copy. Copy puts exactly the window's picture on the
// clipboard. The display keys are passed on as commands.
#include "app/views/ViewSupport.h"

#include <QImage>
#include <QWidget>

namespace rg {

class CRugolithDoc;

class CGraphViewBase : public QWidget {
    Q_OBJECT
public:
    CGraphViewBase(CRugolithDoc& doc, QWidget* parent);

    void SetCommandHandler(ViewCommandHandler handler) { commands_ = std::move(handler); }

    // Redraw from the document.
    void OnUpdate();
    // The picture as the window shows it, marks included.
    QImage RenderWindowPicture();
    void OnEditCopy();

    const QImage& Picture() const { return picture_; }
    CRugolithDoc& Document() const { return doc_; }

protected:
    // The static picture of the client rectangle r.
    virtual void RenderPicture(QPainter& painter, const QRect& r) = 0;
    // Marks over the cached picture (nothing by default).
    virtual void DrawOverlay(QPainter&) {}

    void Raise(int commandId) const { if (commands_) commands_(commandId); }
    QColor Background() const { return palette().color(QPalette::Window); }
    void RebuildPicture();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CRugolithDoc& doc_;
    ViewCommandHandler commands_;
    QImage picture_;
};

} // namespace rg
