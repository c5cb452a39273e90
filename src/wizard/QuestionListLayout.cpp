/*
 * Subtracts fixed margins, so the buttons keep their distance from the right and bottom edges.
 */
#include "QuestionListLayout.h"

QuestionListLayout QuestionListLayout::forOuterSize(int width, int height)
{
    return {width - 120, height - 1600, height - 900, width - 1500, height - 900, width - 3200};
}
