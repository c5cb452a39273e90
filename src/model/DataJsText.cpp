#include "DataJsText.h"

#include "CodePage.h"
#include "FileErrors.h"
#include "TextDecoding.h"
#include "UnicodeEscape.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Nothing the editor writes comes near this; a larger file is not a quiz.
constexpr qint64 largestFile = 256 * 1024 * 1024;

} // namespace

DataJsText DataJsText::load(const QString& path, const CodePage& codePage)
{
    DataJsText result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.messages << FileErrors::cannotRead(path, file.errorString());
        return result;
    }
    if (file.size() > largestFile) {
        result.messages << FileErrors::tooLarge(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.messages << FileErrors::cannotRead(path, file.errorString());
        return result;
    }
    return fromBytes(bytes, path, codePage);
}

DataJsText DataJsText::fromBytes(const QByteArray& bytes, const QString& path, const CodePage& codePage)
{
    DataJsText result;
    result.opened = true;
    const DecodedText decoded = TextDecoding::decode(bytes, codePage);
    if (decoded.hadUndecodableBytes) {
        result.messages << FileErrors::unreadableBytes(path);
    }
    result.lines = splitLines(UnicodeEscape::unescapeUnwritable(decoded.text, codePage));
    return result;
}

QStringList DataJsText::splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}
