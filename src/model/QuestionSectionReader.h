#pragma once

#include "LineNote.h"
#include "QuestionRow.h"
#include "TextLines.h"

#include <QList>
#include <QStringList>

class CodePage;

// Reads the questions back out of a data.js: the question array line and the
// choice array lines, one row per question in the order of the file, each
// with the choices of the line whose index matches its position. The texts
// keep the backslashes that escaping put into them.
class QuestionSectionReader
{
public:
    struct Result
    {
        QList<QuestionRow> rows;
        // The key counter after the last row.
        qint16 rowKeyCounter = 0;
        // Plain messages for the author, in the order they arose.
        QStringList messages;
        // Line by line, what was skipped or repaired.
        QList<LineNote> notes;
        // Where each row came from: the question line, and the choice line of
        // each row (0 for a row without one).
        int questionLine = 0;
        // The file was UTF-8 (read() only).
        bool utf8 = false;
        QList<int> choiceLines;
    };

    static Result read(const QString& path, const CodePage& codePage, qint16 rowKeyCounter);
    static Result parse(const TextLines& lines, qint16 rowKeyCounter);
    static Result parse(const QStringList& lines, qint16 rowKeyCounter)
    {
        return parse(TextLines(lines), rowKeyCounter);
    }
};
