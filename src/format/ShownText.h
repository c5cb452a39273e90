#pragma once

#include <QString>

// Texts as a student sees them, which is how spreadsheets and question banks
// hold them, against texts as the editor keeps them, where a backslash pair
// (\" \' \\) stands for its second character as it does in data.js.
class ShownText
{
public:
    // What the quiz shows for a text of the editor's list or of data.js.
    static QString of(const QString& kept);
    // The text that the editor stores so that the quiz shows `shown`: a
    // backslash that would start a pair is doubled, nothing else changes.
    static QString kept(const QString& shown);
};
