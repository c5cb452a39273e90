#pragma once

#include "FileWriteResult.h"
#include "InputFile.h"
#include "ScormPackage.h"
#include "SiteSelection.h"
#include "SiteWriteReport.h"

#include <QList>
#include <QString>
#include <QStringList>

class CodePage;
class Prompter;
class QuizDocument;
class QuizMedia;
struct SiteFile;

// Puts the quiz site on disk: the ticked files in the fixed order of the site's
// list of files, each after its own overwrite question, in the document's
// encoding. A file that fails does not
// stop the others; the report says what became of each.
class SiteWriter
{
public:
    SiteWriter(const QuizDocument& document, Prompter& prompter, const CodePage& codePage, QString programFolder);

    // How the one-file quiz and the package written from here play.
    void setPlayerOptions(const PlayerOptions& player) { m_player = player; }

    SiteWriteReport WriteSite(const SiteSelection& selection, const QString& outputFolder) const;
    // Copies ct1.gif and ct2.gif from the program folder, after one question
    // for both; a No copies neither.
    QList<FileWriteResult> CopyTimerImages(const QString& outputFolder) const;
    // The pictures and sounds the quiz shows, copied from beside its data.js
    // to the same places under outputFolder, after one overwrite question.
    QList<FileWriteResult> CopyMedia(const QuizMedia& media, const QString& outputFolder) const;
    // The one-file quiz at path, after its own overwrite question, with the
    // program's timer images inside.
    FileWriteResult WriteOfflinePage(const QString& path) const;
    // The quiz as a SCORM 1.2 package at path, after its own overwrite
    // question.
    // The quiz's files are looked for beside its data.js, else in
    // outputFolder (the package's own folder when none is given).
    FileWriteResult WriteScormPackage(const QString& path, const ScormOptions& options,
                                      const QString& outputFolder = {}) const;

    // The first of the program's folders that holds both timer images.
    static QString programFolder();
    // ct1.gif and ct2.gif.
    static QStringList timerImages();

private:
    QList<FileWriteResult> write(const SiteFile& file, const QString& outputFolder) const;
    // A file the program brings, from its folder; the error names every
    // place looked at when it is not there.
    InputFile::Result readProgramFile(const QString& fileName) const;
    // The files the quiz shows, read from its folder; the first problem
    // (a file missing, outside the folder or unreadable) stops the reading.
    InputFile::Result readMedia(const QString& outputFolder, QList<std::pair<QString, QByteArray>>& media) const;
    FileWriteResult copyFile(const QString& fileName, const QString& outputFolder) const;
    // Both timer images by name, for the pages that carry them inside.
    InputFile::Result readTimerImages(QList<std::pair<QString, QByteArray>>& images) const;

    const QuizDocument& m_document;
    Prompter& m_prompter;
    const CodePage& m_codePage;
    QString m_programFolder;
    PlayerOptions m_player;
};
