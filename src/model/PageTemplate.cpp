#include "PageTemplate.h"

#include "AppIdentity.h"
#include "CreditComment.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QRegularExpression& placeholderPattern()
{
    static const QRegularExpression pattern(u"@([A-Za-z_][A-Za-z0-9_-]*)@"_s);
    return pattern;
}

QString blockName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u"//@"_s) || !trimmed.endsWith(u'@') || trimmed.size() < 5)
        return {};
    const QString name = trimmed.sliced(3, trimmed.size() - 4);
    const QRegularExpressionMatch match = placeholderPattern().match(u'@' + name + u'@');
    return match.hasMatch() && match.capturedLength() == name.size() + 2 ? name : QString();
}

} // namespace

PageTemplate PageTemplate::fromText(const QString& text)
{
    PageTemplate page;
    QStringList lines = text.split(u'\n');
    // The last line ends with LF like every other, which leaves one empty
    // piece after it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& text : std::as_const(lines)) {
        Line line;
        line.block = blockName(text);
        if (line.block.isEmpty()) {
            qsizetype at = 0;
            QRegularExpressionMatchIterator found = placeholderPattern().globalMatch(text);
            while (found.hasNext()) {
                const QRegularExpressionMatch match = found.next();
                if (match.capturedStart() > at)
                    line.pieces.append({text.sliced(at, match.capturedStart() - at), false});
                line.pieces.append({match.captured(1), true});
                at = match.capturedEnd();
            }
            if (at < text.size() || line.pieces.isEmpty())
                line.pieces.append({text.sliced(at), false});
        }
        page.m_lines.append(line);
    }
    return page;
}

const PageTemplate& PageTemplate::named(const QString& fileName)
{
    static QMutex lock;
    static QHash<QString, PageTemplate> parsed;
    const QMutexLocker guard(&lock);
    auto known = parsed.constFind(fileName);
    if (known != parsed.constEnd())
        return *known;
    QFile file(u":/pages/"_s + fileName);
    // The pages are compiled in; a missing one is a fault of the build.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("page template %s is not among the program's resources", qPrintable(fileName));
    return *parsed.insert(fileName, fromText(QString::fromUtf8(file.readAll())));
}

QStringList PageTemplate::lines(const Values& values, const Blocks& blocks) const
{
    QStringList out;
    out.reserve(m_lines.size());
    write([&out](const QString& line) { out << line; }, values, blocks);
    return out;
}

void PageTemplate::write(const LineSink& sink, const Values& values, const Blocks& blocks,
                         const BlockWriters& writers) const
{
    QString text;
    for (const Line& line : m_lines) {
        if (!line.block.isEmpty()) {
            if (const auto writer = writers.constFind(line.block); writer != writers.cend())
                (*writer)(sink);
            else if (line.block == u"credit"_s && !blocks.contains(line.block))
                for (const QString& credit : CreditComment::lines())
                    sink(credit);
            else
                for (const QString& blockLine : blocks.value(line.block))
                    sink(blockLine);
            continue;
        }
        text.resize(0);
        for (const Piece& piece : line.pieces) {
            if (!piece.placeholder)
                text += piece.text;
            else if (piece.text == u"title"_s && !values.contains(piece.text))
                text += AppIdentity::title();
            else
                text += values.value(piece.text);
        }
        sink(text);
    }
}

QStringList PageTemplate::placeholders() const
{
    QStringList names;
    for (const Line& line : m_lines) {
        if (!line.block.isEmpty())
            names << line.block;
        for (const Piece& piece : line.pieces) {
            if (piece.placeholder)
                names << piece.text;
        }
    }
    names.removeDuplicates();
    return names;
}
