#pragma once

#include <QString>

// Markdown as Moodle shows a text written in it, for what a quiz question
// holds: paragraphs (wrapped in <p> when there are more than one), headings,
// lists, line breaks after two spaces, **strong**, *emphasis*, `code`,
// links and pictures. HTML in the text passes as written, and the marks
// inside a tag are left alone.
class MarkdownText
{
public:
    static QString toHtml(const QString& markdown);
};
