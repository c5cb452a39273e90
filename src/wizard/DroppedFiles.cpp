/*
 * Turns a drag's address list into local file paths and answers the drag events with them. Both
 * the hover and the drop go through the same test, so a drag refused while hovering is refused on
 * the drop too.
 */
#include "DroppedFiles.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

QStringList DroppedFiles::of(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // Web addresses are skipped; a drag of nothing else counts as empty.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

bool DroppedFiles::handle(QEvent* event, const std::function<void(const QString&)>& take)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (of(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList files = of(drop->mimeData());
    if (files.isEmpty())
        return false;
    drop->acceptProposedAction();
    for (const QString& file : files)
        take(file);
    return true;
}
