#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The formats Moodle keeps a text in, and the text as a page shows it: a
// plain text's markup characters shown as written; line breaks as breaks
// where the format shows them (Moodle's own and plain text), and where it
// does not (HTML) as the spaces a browser makes of them, so that a break
// inside a tag's attribute leaves the tag whole; Markdown as HTML.
class MoodleTextFormat
{
public:
    enum class Kind { Moodle, Html, Plain, Markdown };

    // GIFT's [moodle], [html], [plain] and [markdown].
    static std::optional<Kind> giftNamed(QStringView name);
    // Moodle XML's format="moodle_auto_format", "html", "plain_text" and
    // "markdown"; Moodle reads the short names there too.
    static std::optional<Kind> xmlNamed(QStringView name);
    static QString rendered(QString text, Kind kind);
};
