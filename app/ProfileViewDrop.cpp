// Files dropped on the profile view: the first file of the list opens when an importer knows its
// extension; anything else is refused before the loaded profile is touched.
#include "app/RugolithView.h"

#include "analysis/document/RugolithDoc.h"
#include "app/CommandLine.h"
#include "platform/qt/FileDialogs.h"
#include "platform/core/TextCase.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

namespace rg {

std::string CRugolithView::GetDroppedFileName(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return {};
    return urls.front().toLocalFile().toStdString();
}

bool CRugolithView::IsOpenableDrop(const std::string& path, const std::string& filter) {
    if (path.empty()) return false;
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return false;  // no extension, or a bare dot
    const std::string wanted = "*" + extension;
    // Whole patterns, never a part of one: "*.p" must not pass because "*.prf" is listed.
    for (const std::string& pattern : FilterPatterns(filter))
        if (pattern != "*.*" && EqualsNoCase(pattern, wanted)) return true;
    return false;
}

void CRugolithView::dragEnterEvent(QDragEnterEvent* event) {
    const bool accept = !doc_.IsBusy() && IsOpenableDrop(GetDroppedFileName(event->mimeData()), doc_.OpenFileFilter);
    dropEffect_ = accept ? 1 : 0;
    if (accept) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CRugolithView::dragMoveEvent(QDragMoveEvent* event) {
    if (dropEffect_ == 1) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CRugolithView::dropEvent(QDropEvent* event) {
    const std::string path = GetDroppedFileName(event->mimeData());
    // The drop is tested again: a drop can arrive without its drag entering first.
    if (doc_.IsBusy() || !IsOpenableDrop(path, doc_.OpenFileFilter)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (openDocument_) {
        openDocument_(path);
    } else {
        doc_.RecordIndex = -1;
        doc_.LoadFile(path);
    }
    doc_.GetHost().UpdateAllViews();
}

} // namespace rg
