#pragma once

#include "WorksheetOptions.h"

#include <QString>

class QuizDocument;

// The worksheet as HTML for Qt's text layout: the title, a line for the
// student's name, each question numbered with its choices labelled ア イ ウ …
// or a line for a written answer; then, when asked, the answer key on a
// page of its own.
class WorksheetLayout
{
public:
    static QString html(const QuizDocument& document, const WorksheetOptions& options);
};
