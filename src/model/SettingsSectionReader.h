#pragma once

#include "LineNote.h"
#include "QuizSettings.h"
#include "TextLines.h"

#include <QHash>
#include <QList>

#include <QStringList>

class CodePage;

// Reads the settings back out of a data.js: each settings line is found by
// the name it begins with and its value copied as it stands, escapes
// included. A setting the file does not hold keeps the value it started with.
class SettingsSectionReader
{
public:
    struct Result
    {
        // The fields of the settings step: S_tei(0) to S_tei(6) are EndQ_N to
        // B_pass, mae_comment is msg, rank(i) is comment[i], ato_comment is
        // msg2, mark1 and mark2 are tM and fM; held as read, not escaped anew.
        QuizSettings fields;
        QStringList messages;
        // Settings lines passed over, and settings the file does not hold.
        QList<LineNote> notes;
        // Whether the file holds any settings line at all.
        bool foundAny = false;
        // The first line (from 1) each setting's marker ("var msg=\"") stands in.
        QHash<QString, int> lines;
    };

    static Result read(const QString& path, const CodePage& codePage, const QuizSettings& start);
    static Result parse(const TextLines& lines, const QuizSettings& start);
    static Result parse(const QStringList& lines, const QuizSettings& start) { return parse(TextLines(lines), start); }
};
