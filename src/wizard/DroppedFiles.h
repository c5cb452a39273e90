#pragma once

#include <QStringList>

class QMimeData;

// The local files a drag carries, in its order.
class DroppedFiles
{
public:
    static QStringList of(const QMimeData* data);
};
