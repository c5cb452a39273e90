#pragma once

#include <QList>
#include <QString>

class QuizDocument;

// The quizzes whose data.js is kept under tests/fixtures/data-js, each filled
// as the question dialogs and the list step leave the document: texts
// escaped, every choice in the place it was typed into.
struct SampleQuiz
{
    using Builder = void (*)(QuizDocument&);

    const char* description;
    QString fixture; // folder under tests/fixtures/data-js
    int lines;
    Builder build;

    static QList<SampleQuiz> all();
    // Fills document with the quiz kept in the given fixture folder.
    static void fill(const QString& fixture, QuizDocument& document);
    // Fills document with count questions of ten choices each, a page of
    // hundreds of kilobytes for a thousand.
    static void fillLong(int count, QuizDocument& document);
};
