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
    void SetCommandStateQuery(CommandStateQuery query) { query_ = std::move(query); }

    // The context menu's items, enabled and checked as the same commands in the menu bar; the
    // view's own commands run here, all others go to the command handler.
    virtual void FillContextMenu(QMenu& menu) = 0;
    // What an item of the context menu shows, and what choosing it does.
    CommandState ContextCommandState(int commandId) const;
    void RunContextCommand(int commandId);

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
    // The view's own commands: false for ids that are not its own.
    virtual bool OwnCommandState(int /*commandId*/, CommandState& /*state*/) const { return false; }
    virtual bool RunOwnCommand(int /*commandId*/) { return false; }
    QColor Background() const { return palette().color(QPalette::Window); }
    void RebuildPicture();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CRugolithDoc& doc_;
    ViewCommandHandler commands_;
    CommandStateQuery query_;
    QImage picture_;
};

} // namespace rg
