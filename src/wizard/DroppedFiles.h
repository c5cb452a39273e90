#pragma once

#include <QStringList>

#include <functional>

class QEvent;
class QMimeData;

// The local files a drag carries, in its order.
class DroppedFiles
{
public:
    static QStringList of(const QMimeData* data);
    // For an event filter: a drag that carries files is accepted, and on
    // the drop each file is handed to take; true when the event was one.
    static bool handle(QEvent* event, const std::function<void(const QString&)>& take);
};
