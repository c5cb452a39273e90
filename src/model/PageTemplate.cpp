/*
 * Parses a page's text once into lines, each either a block name or a row of text and placeholder
 * pieces, and fills them on demand. Parsed resource pages are kept by file name under a lock.
 * Filling walks the parsed lines and hands finished ones to a sink; collecting them in a list is
 * the same walk with a sink that appends. Inserted text is not parsed again.
 */
#include "PageTemplate.h"

#include "AppIdentity.h"
#include "CreditComment.h"

#include <QFile>
#include <QMutex>

using namespace Qt::Literals::StringLiterals;

namespace {

bool startsName(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool goesOnInName(QChar c)
{
    return startsName(c) || (c >= u'0' && c <= u'9') || c == u'-';
}

// The end of the name that starts at `from`, or `from` when none does.
qsizetype nameEnd(QStringView text, qsizetype from)
{
    if (from >= text.size() || !startsName(text[from]))
        return from;
    qsizetype end = from + 1;
    while (end < text.size() && goesOnInName(text[end]))
        ++end;
    return end;
}

QString blockName(const QString& line)
{
    const QStringView trimmed = QStringView(line).trimmed();
    // The shortest block line is "//@x@", 5 characters. The size test also keeps out "//@", whose
    // one '@' would serve as both opening and closing mark and give the slice below a negative
    // length.
    if (!trimmed.startsWith(u"//@") || !trimmed.endsWith(u'@') || trimmed.size() < 5)
        return {};
    // Three characters go in front and one behind: "//@msg@" has 7, so 3 are taken from index 3,
    // "msg".
    const QStringView name = trimmed.sliced(3, trimmed.size() - 4);
    return nameEnd(name, 0) == name.size() ? name.toString() : QString();
}

} // namespace

// A line's text and `@name@` places, in order. An '@' that does not open a
// name closed by another '@' is text, and the search goes on just after it.
QList<PageTemplate::Piece> PageTemplate::piecesOf(const QString& text)
{
    QList<Piece> pieces;
    qsizetype at = 0;
    for (qsizetype open = text.indexOf(u'@'); open >= 0; open = text.indexOf(u'@', open + 1)) {
        const qsizetype end = nameEnd(text, open + 1);
        // No name, a name running to the end of the text, or one not closed by '@' leaves this '@'
        // as text. In "@a b@c@" the first fails at the space, and the second opens the placeholder
        // c.
        if (end == open + 1 || end == text.size() || text[end] != u'@')
            continue;
        if (open > at)
            pieces.append({text.sliced(at, open - at), false});
        pieces.append({text.sliced(open + 1, end - open - 1), true});
        at = end + 1;
        // The closing '@' is used up and cannot open another name: "@a@b@" is the placeholder a,
        // then the text "b@".
        open = end;
    }
    if (at < text.size() || pieces.isEmpty())
        pieces.append({text.sliced(at), false});
    return pieces;
}

PageTemplate PageTemplate::fromText(const QString& text)
{
    PageTemplate page;
    QStringList lines = text.split(u'\n');
    // The last line ends with LF like every other, which leaves one empty
    // piece after it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    page.m_lines.reserve(lines.size());
    for (const QString& text : std::as_const(lines)) {
        Line line;
        line.block = blockName(text);
        // A line has either a block name or pieces, not both; filling and listing tell the two
        // kinds apart by the empty block name.
        if (line.block.isEmpty())
            line.pieces = piecesOf(text);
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
    // Only a first guess, as a block may give no line or many.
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
            // A writer comes before lines given in blocks, and those come before the built-in
            // credit. A block nobody supplies gives no line at all, not an empty one.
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
        // Emptied but not released, so the room can serve the next line. The sink gets a reference
        // to this one string and must copy what it wants to keep.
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
    // The first appearance sets the order; a name used both as block and as value is listed once.
    names.removeDuplicates();
    return names;
}
