#pragma once

#include <QByteArray>
#include <QString>

class QuizDocument;

// Quizzes of a given size as the benchmarks read and write them: every
// question Japanese, with ten choices and a quote in its text.
struct BenchData
{
    static QString questionText(int k);
    static QString choiceText(int k, int j);
    // A document of n questions (at most the quiz's limit).
    static void fill(QuizDocument& document, int n);
    // Tables and GIFT files of n questions, in UTF-8.
    static QByteArray csv(int n);
    static QByteArray gift(int n);
    // The question section of a data.js of n questions, as the writer lays
    // it out, in the code page's text.
    static QString dataJs(int n);
};
