#pragma once

#include "ImportedQuestion.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class CodePage;

// One kind of file that holds questions. Its texts are as the student sees
// them; the question file turns them into the editor's and back.
class QuestionFormat
{
public:
    // Whether a table's first row is a header: by default when its cells
    // are column titles (TableQuestions::isHeader), so a table that starts
    // with a question beginning with 問題 loses nothing.
    enum class Header { Detect, First, None };

    // Whether a path in the quiz's folder holds a file other than bytes, so
    // that a picture brought by a bank takes a name of its own.
    using Occupied = std::function<bool(const QString& path, const QByteArray& bytes)>;

    struct ReadOptions
    {
        const CodePage& codePage;
        Header header = Header::Detect;
        Occupied occupied = {};
    };

    // Where the questions being written come from: the quiz's folder,
    // against which the files they show are found, and its name.
    struct WriteContext
    {
        QString folder;
        QString title;
        // Pictures added in the editor, not in the folder yet.
        QMap<QString, QByteArray> added = {};
    };

    virtual ~QuestionFormat() = default;

    // The name given to --format.
    virtual QString name() const = 0;
    // What the author reads in a file dialog's list of types.
    virtual QString description() const = 0;
    // File name endings, without the dot; the first is written by default.
    virtual QStringList extensions() const = 0;
    // The endings it writes, the first the default; those it reads unless
    // it reads more kinds than it can write.
    virtual QStringList writtenExtensions() const { return extensions(); }
    virtual ImportedQuestions read(const QByteArray& bytes, const ReadOptions& options) const = 0;
    virtual WrittenQuestions write(const QList<ImportedQuestion>& questions) const = 0;
    // A format that carries the files its questions show reads them from
    // the quiz's folder; the others write the questions alone.
    virtual WrittenQuestions writeFrom(const QList<ImportedQuestion>& questions, const WriteContext& context) const
    {
        Q_UNUSED(context);
        return write(questions);
    }
};
