#pragma once

#include "Problem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One question taken from a table, a workbook or a GIFT file: the question,
// the correct answer first, then the other choices in their places, gaps
// allowed.
struct ImportedQuestion
{
    QString text;
    QStringList choices;
    // Where it stood in the file: the row of a table, the line of a GIFT file.
    int origin = 0;

    bool operator==(const ImportedQuestion&) const = default;
};

// A file a bank brings for its questions (the pictures of a Moodle XML
// export): the path in the quiz's folder its questions name, and its bytes.
struct BankFile
{
    QString path;
    QByteArray bytes;

    bool operator==(const BankFile&) const = default;
};

// What a file gave: the questions that can be stored, and every problem
// found in the file. A file with problems is taken only when the author
// chooses to add the sound questions alone.
struct ImportedQuestions
{
    QList<ImportedQuestion> questions;
    QList<Problem> problems;
    // Questions found, those with problems and those past the limit included.
    qsizetype found = 0;
    // The table's first row was the export's header and was passed over.
    bool skippedHeader = false;
    // The files the questions show, to be put in the quiz's folder.
    QList<BankFile> files;
    // What was left out that keeps no question from being taken (the
    // feedback a quiz has no place for), for the author to know.
    QStringList notes;

    bool ok() const { return problems.isEmpty(); }
};

// What writing a list of questions gave: the file's bytes, or the questions
// that the format cannot hold as they are.
struct WrittenQuestions
{
    QByteArray bytes;
    QList<Problem> problems;

    bool ok() const { return problems.isEmpty(); }
};
