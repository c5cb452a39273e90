#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The addresses an HTML text refers to for what it shows or links to, as
// written (entities decoded): the src of img, audio, video, source, track
// and embed, a video's poster, a link's href, and each url() in a style
// attribute. The text is read as a browser tokenizes it: tags and their
// attributes in any case and quoting, comments and the insides of script
// and style elements skipped, a '<' that starts no tag taken as text.
class HtmlAddresses
{
public:
    struct Found
    {
        // Entities decoded, spaces around trimmed.
        QString address;
        // Where it stands in the text as written, entities and all.
        qsizetype start = 0;
        qsizetype length = 0;
    };

    static QStringList in(const QString& html);
    static QList<Found> found(const QString& html);
};
