#pragma once

#include "QuizSettings.h"

#include "SiteEncoding.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <array>
#include <vector>

// The quiz held in memory: the questions with their choices, how many of them
// make the quiz, the settings, and the path of the data.js being edited. The
// program has one, reached through program(); the steps fill it and the
// settings file writer reads it. Beside these it carries the values a question
// dialog hands back to the question list.
class QuizDocument
{
public:
    static constexpr int QuestionCapacity = 1000;
    static constexpr int ChoiceCapacity = 10;

    QuizDocument();
    QuizDocument(const QuizDocument&) = delete;
    QuizDocument& operator=(const QuizDocument&) = delete;

    // The one document of this run of the program.
    static QuizDocument& program();

    // Question k (1 to 1000) as it will stand in the script array Qz.
    QString& QuestionText(int k);
    const QString& QuestionText(int k) const;
    // Choice j (0 to 9) of question k; choice 0 is the correct answer and an
    // empty text means the place holds no choice.
    QString& Choice(int k, int j);
    const QString& Choice(int k, int j) const;

    qint16 QuestionCount = 0;
    ::QuizSettings QuizSettings;
    QString EditPath;
    // What the quiz's files are written in; a file opened for editing keeps its own.
    SiteEncoding::Kind Encoding = SiteEncoding::ShiftJis;
    // Pictures the author added (chosen for a question, brought by a bank)
    // by their path in the quiz's folder, not written there yet: a site
    // brings them along like the files its folder holds.
    QMap<QString, QByteArray> AddedFiles;

    // Handed over by a question dialog to the question list.
    QString HandoverQuestion;
    std::array<QString, ChoiceCapacity + 1> HandoverChoices; // 1 to 10; 0 unused
    bool QuestionDialogCancelled = false;
    qint16 RowKeyCounter = 0;

private:
    struct Question
    {
        QString text;
        std::array<QString, ChoiceCapacity> choices;
    };
    std::vector<Question> m_questionTable;
};
