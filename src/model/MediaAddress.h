#pragma once

#include <QString>

// What an address in a quiz's texts names, read as a browser reads it
// against the folder of the quiz's pages: a file of the quiz's own (the
// path inside the folder, query and fragment dropped, percent-escapes
// decoded), something the quiz does not carry (an address with a scheme
// such as https: or data:, an absolute path, a fragment alone), or a place
// outside the quiz's folder, which no copy of the quiz can carry.
class MediaAddress
{
public:
    enum class Kind { OwnFile, NotCarried, Outside };

    static MediaAddress of(const QString& written);

    Kind kind() const { return m_kind; }
    // The file's path inside the quiz's folder, with '/' between folders.
    const QString& path() const { return m_path; }

private:
    MediaAddress(Kind kind, QString path) : m_kind(kind), m_path(std::move(path)) {}

    Kind m_kind;
    QString m_path;
};
