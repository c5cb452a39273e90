#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QuestionFormat;

// Every format of question file the program reads and writes, listed once:
// the command line's help and --format values and the editor's file types
// all come from here.
class QuestionFormats
{
public:
    static const QList<const QuestionFormat*>& all();
    static const QuestionFormat* named(const QString& name);
    // By the path's ending, or nothing.
    static const QuestionFormat* forPath(const QString& path);
    // "csv|tsv|xlsx|gift", for usage lines.
    static QString names(const QString& separator);
    static QStringList nameList();
    // For an open dialog: every readable file first, then each format.
    static QString openFilter();
    // For a save dialog: each format, the first the default.
    static QString saveFilter();
    // The dialog entry of one format: "description (*.a *.b)".
    static QString filterOf(const QuestionFormat& format);
};
