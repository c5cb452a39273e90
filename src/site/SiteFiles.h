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
    enum class Kind { SettingsFile, Page, OfflinePage, TimerImages, ScormPackage };

    // The files written; the timer images are two under one box. The SCORM
    // package has none here: it is named after the output folder.
    QStringList names;
    Kind kind;
    // The box of the output folder step: its objectName and text, and the
    // row it stands in, counted from the top of the screen.
    QString checkBox;
    QString boxText;
    int screenRow;
    // Its flag in a selection.
    bool SiteSelection::*ticked;
    // What the overwrite question names: the file, or both images at once;
    // empty for the SCORM package, which names its own file.
    QString overwriteSubject;
};

class SiteFiles
{
public:
    static const QList<SiteFile>& all();
    // The names a file is written under in the output folder.
    static QStringList namesOf(const SiteFile& file, const QString& outputFolder);
    // Every file name, in the order written.
    static QStringList names(const SiteSelection& selection, const QString& outputFolder);
};
