#pragma once
// The parameter table pane: the results of the last analysis as a drawn table that scrolls
// vertically when it is taller than the pane. The picture of the visible part is cached and
// copied to the window on paint; Copy renders the whole table.
#include "app/views/ParameterTable.h"
#include "app/views/ViewSupport.h"

#include <QAbstractScrollArea>
#include <QImage>

class QMenu;

namespace rg {

class CRugolithDoc;
struct CommandState;

class CRugolithParamView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CRugolithParamView(CRugolithDoc& doc, QWidget* parent = nullptr);

    void SetCommandHandler(ViewCommandHandler handler) { commands_ = std::move(handler); }
    void SetCommandStateQuery(CommandStateQuery query) { query_ = std::move(query); }
    // The context menu's items, enabled and checked as the same commands in the menu bar.
    void FillContextMenu(QMenu& menu);
    CommandState ContextCommandState(int commandId) const;

    // Redraw from the document (scroll size, then the picture).
    void OnUpdate();

    // The one drawing routine of screen, copy and report page: the table in r with the given
    // column count (0: the document's ParameterColumns, bounded). Returns the layout used.
    static ParameterTableLayout Draw(QPainter& painter, const QRect& r, CRugolithDoc& doc, int columns = 0,
                                     bool printing = false);

    // The whole table at the pane's width (what Copy puts on the clipboard).
    QImage RenderTable() const;
    // The scroll view's total size: (client width, max(client height, table height)).
    QSize ScrollSize() const { return scrollSize_; }
    const QImage& Picture() const { return picture_; }

    void OnEditCopy();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateScrollSizes();
    void RebuildPicture();
    void Raise(int commandId) const { if (commands_) commands_(commandId); }
    QColor Background() const;

    CRugolithDoc& doc_;
    ViewCommandHandler commands_;
    CommandStateQuery query_;
    QSize scrollSize_{10, 10};
    QImage picture_;
};

} // namespace rg
