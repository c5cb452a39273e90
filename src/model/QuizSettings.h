#pragma once

#include <QString>

#include <array>

// The settings of a quiz, one field per script variable of data.js. The seven
// basic settings are held as typed; msg, comment, msg2, tM and fM are held
// escaped, ready to stand between quotes.
struct QuizSettings
{
    static constexpr int CommentCount = 11;

    QString EndQ_N;
    QString timeC;
    QString Max_T;
    QString imgN;
    QString imgN2;
    QString ans;
    QString B_pass;
    QString msg;
    std::array<QString, CommentCount> comment;
    QString msg2;
    QString tM;
    QString fM;

    // The numbers the settings step takes: questions a run, seconds a
    // question, and how many answer reports there are to choose from.
    struct Range
    {
        int lowest;
        int highest;
    };
    static constexpr Range perRunRange() { return {1, 1000}; }
    static constexpr Range timeLimitRange() { return {1, 100}; }
    static constexpr int answerReportCount() { return 3; }

    // What the settings step starts from for a new quiz.
    static QuizSettings defaults();
    // As the settings step keeps values read from a file: the two spinner
    // numbers brought into their ranges (1 to 1000 and 1 to 100), and the two
    // list positions that are not one of their list replaced by the default.
    QuizSettings withNumbersInRange() const;

    // The characters an image or return address may not hold: they would
    // break the page's attribute or the script string the address stands in.
    static QString forbiddenInAddresses();
    static bool isUsableAddress(const QString& address);
    // What the settings step says of addresses that hold those characters:
    // the timer images first, then the return address; empty when all three
    // are usable. Lines are joined with CR LF.
    QString addressProblem() const;

    bool operator==(const QuizSettings&) const = default;
};
