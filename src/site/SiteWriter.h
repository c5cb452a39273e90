#pragma once

#include "FileWriteResult.h"
#include "SiteSelection.h"
#include "SiteWriteReport.h"

#include <QList>
#include <QString>
#include <QStringList>

class CodePage;
class Prompter;
class QuizDocument;

// Puts the quiz site on disk: the ticked files in their fixed order (data.js,
// end.html, index.html, main.html, score.html, Quiz.html, then the timer
// images), each after its own overwrite question. A file that fails does not
// stop the others; the report says what became of each.
class SiteWriter
{
public:
    SiteWriter(const QuizDocument& document, Prompter& prompter, const CodePage& codePage, QString programFolder);

    SiteWriteReport WriteSite(const SiteSelection& selection, const QString& outputFolder) const;
    // Copies ct1.gif and ct2.gif from the program folder, after one question
    // for both; a No copies neither.
    QList<FileWriteResult> CopyTimerImages(const QString& outputFolder) const;

    // The first of the program's folders that holds both timer images.
    static QString programFolder();
    // ct1.gif and ct2.gif.
    static QStringList timerImages();

private:
    FileWriteResult copyFile(const QString& fileName, const QString& outputFolder) const;

    const QuizDocument& m_document;
    Prompter& m_prompter;
    const CodePage& m_codePage;
    QString m_programFolder;
};
