#pragma once

#include "TextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CodePage;

// A data.js read back as lines, and what the author must be told about it.
// Files from today's editors come in UTF-8 (with or without a byte order
// mark); everything else is read as code page 932. CR LF, a lone CR and a
// lone LF each end a line, so a file saved on Unix reads like its twin. The
// script escapes that the writer makes for characters the code page cannot
// hold are turned back into those characters.
struct DataJsText
{
    bool opened = false;
    TextLines lines;
    // Plain messages for the author, each shown once.
    QStringList messages;
    // The file was UTF-8, so saving it again keeps UTF-8.
    bool utf8 = false;

    static DataJsText load(const QString& path, const CodePage& codePage);
    static DataJsText fromBytes(QByteArray bytes, const QString& path, const CodePage& codePage);
};
