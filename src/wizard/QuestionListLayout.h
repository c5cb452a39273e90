#pragma once

// Where the list and the two bottom buttons of the question list step go for
// a given outer window size, borders and caption included, all in twips.
struct QuestionListLayout
{
    int listWidth;
    int listHeight;
    int nextTop;
    int nextLeft;
    int cancelTop;
    int cancelLeft;

    static QuestionListLayout forOuterSize(int width, int height);

    bool operator==(const QuestionListLayout&) const = default;
};
