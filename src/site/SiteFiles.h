#pragma once

#include "SiteSelection.h"

#include <QList>
#include <QString>
#include <QStringList>

// Every file the site writer can put into the output folder, listed once in
// the order they are written: the writer, the output folder step's boxes,
// mondora-cli's check for files in the way and the tests all read it.
struct SiteFile
{
    enum class Kind { SettingsFile, Page, OfflinePage, TimerImages };

    // The files written; the timer images are two under one box.
    QStringList names;
    Kind kind;
    // The box of the output folder step: its objectName and text, and the
    // row it stands in, counted from the top of the screen.
    QString checkBox;
    QString boxText;
    int screenRow;
    // Its flag in a selection.
    bool SiteSelection::*ticked;
    // What the overwrite question names: the file, or both images at once.
    QString overwriteSubject;
};

class SiteFiles
{
public:
    static const QList<SiteFile>& all();
    // Every file name, in the order written.
    static QStringList names(const SiteSelection& selection = SiteSelection());
};
