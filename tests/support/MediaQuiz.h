#pragma once

#include <QString>

#include <memory>

class QuizDocument;

// A quiz of one question opened from 元/data.js in folder, beside a
// picture (images/地図 1.png) and a sound (sounds/se.mp3) its texts may show:
// the question, its correct answer and the first result comment as given,
// written as data.js holds them.
class MediaQuiz
{
public:
    static std::unique_ptr<QuizDocument> opened(const QString& folder, const QString& question, const QString& answer,
                                                const QString& comment);
};
