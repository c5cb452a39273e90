#pragma once

#include <QString>
#include <QStringList>

// One question taken from a table or a GIFT file, its texts as the author
// typed them: the question, the correct answer first, then the other choices
// in their places, gaps allowed.
struct ImportedQuestion
{
    QString text;
    QStringList choices;
    // Where it stood in the file: the row of a table, the line of a GIFT file.
    int origin = 0;

    bool operator==(const ImportedQuestion&) const = default;
};

// Questions read from a file, or why the file was refused.
struct ImportedQuestions
{
    QList<ImportedQuestion> questions;
    QString error;
    // The table's first row was the export's header and was passed over.
    bool skippedHeader = false;

    bool ok() const { return error.isEmpty(); }
    static ImportedQuestions refused(int origin, const QString& unit, const QString& reason)
    {
        return {{}, QString::number(origin) + unit + QStringLiteral(": ") + reason, false};
    }
};
