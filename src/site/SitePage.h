#pragma once

#include <QString>
#include <QStringList>

// One page of the quiz site: its file name and its lines, without line ends.
struct SitePage
{
    QString fileName;
    QStringList lines;
};
