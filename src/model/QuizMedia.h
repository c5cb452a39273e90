#pragma once

#include "LineNote.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QuizDocument;

// The local files a quiz shows or links to: every address in its question,
// choice, comment and message texts (read as HTML) and its own timer
// images, resolved against the quiz's folder. Each file is listed once, in
// the order of its first reference; an address that leads out of the folder
// or to a file that is not there is a problem, named by its place.
class QuizMedia
{
public:
    struct Text
    {
        // "comment[3]": where the author wrote it, for a text outside the
        // questions; a question's text is named by its numbers.
        QString place;
        // As data.js holds it, script escapes and all.
        QString content;
        int line = 0;
        // An address itself (a timer image), not HTML.
        bool isAddress = false;
        // The question's number from 1, and 0 for its text or the choice's
        // number from 1; no question for a text outside the questions.
        int question = 0;
        int choice = 0;

        // "1問目の問題", "1問目の選択肢2", "comment[3]": made only for a problem.
        QString placeName() const;
        static Text ofQuestion(int question, int choice, const QString& content, int line = 0);
        // Whether HTML as data.js holds it can name a file at all: most
        // questions hold no tag, and a list of them need not carry those.
        static bool mayHoldAddress(const QString& content);
    };
    struct File
    {
        // As the quiz writes it, and the file in the quiz's folder.
        QString written;
        QString relativePath;
        QString path;
        // A file added in the editor is not in the folder yet: its bytes.
        bool added = false;
        QByteArray bytes;
    };

    // A file among added counts as there, with its bytes.
    static QuizMedia find(const QList<Text>& texts, const QString& folder, const QMap<QString, QByteArray>& added = {});
    // Of a quiz in memory, its added files too.
    static QuizMedia of(const QuizDocument& document, const QString& outputFolder);
    // The texts of a quiz in memory, with its timer images unless they are
    // the program's own.
    static QList<Text> textsOf(const QuizDocument& document);
    // The quiz's own files a text (as data.js holds it) shows or links to.
    static QStringList ownFiles(const QString& content);
    // Where a quiz's files are: beside the data.js it was opened from, else
    // in the folder it is written into.
    static QString folderOf(const QuizDocument& document, const QString& outputFolder);

    QList<File> files;
    QList<LineNote> problems;
};
