#include "MarkdownText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString escaped(QString text)
{
    return text.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
}

// The marks of one stretch of text between tags. Every mark reaches a
// bounded way, so a text of a million asterisks costs a million steps,
// not a million squared.
QString inlineMarks(const QString& text)
{
    static const QRegularExpression picture(u"!\\[([^\\]]{0,500})\\]\\(([^)\\s]{1,2000})\\)"_s);
    static const QRegularExpression link(u"\\[([^\\]]{1,500})\\]\\(([^)\\s]{1,2000})\\)"_s);
    static const QRegularExpression strong(u"(\\*\\*|__)(?=\\S)(.{1,500}?)(?<=\\S)\\1"_s);
    static const QRegularExpression emphasis(u"\\*(?=\\S)([^*]{1,500}?)(?<=\\S)\\*"_s);
    QString out = text;
    out.replace(picture, u"<img src=\"\\2\" alt=\"\\1\">"_s);
    out.replace(link, u"<a href=\"\\2\">\\1</a>"_s);
    out.replace(strong, u"<strong>\\2</strong>"_s);
    out.replace(emphasis, u"<em>\\1</em>"_s);
    return out;
}

// Code spans first, then the marks of the text outside tags and code.
QString inlineHtml(const QString& text)
{
    static const QRegularExpression pieces(u"(`+)(.{1,2000}?)\\1|<[^>]{0,2000}>"_s);
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& m : pieces.globalMatch(text)) {
        out += inlineMarks(text.sliced(at, m.capturedStart() - at));
        out += m.captured(1).isEmpty() ? m.captured(0) : u"<code>"_s + escaped(m.captured(2).trimmed()) + u"</code>"_s;
        at = m.capturedEnd();
    }
    return out + inlineMarks(text.sliced(at));
}

// A paragraph's lines joined, a break where a line ends in two spaces.
QString lines(const QStringList& block)
{
    QString joined;
    for (qsizetype i = 0; i < block.size(); ++i) {
        const QString& line = block[i];
        const bool breaks = line.endsWith(u"  "_s) && i + 1 < block.size();
        joined += line.trimmed() + (i + 1 == block.size() ? QString() : breaks ? u"<br />"_s : u" "_s);
    }
    return inlineHtml(joined);
}

QString listOf(const QStringList& block, const QRegularExpression& item, const QString& tag)
{
    QString out = u'<' + tag + u'>';
    for (const QString& line : block)
        out += u"<li>"_s + inlineHtml(line.sliced(item.match(line).capturedLength()).trimmed()) + u"</li>"_s;
    return out + u"</"_s + tag + u'>';
}

// One block as Markdown shows it, and whether it is a paragraph.
QString blockHtml(const QStringList& block, bool& paragraph)
{
    static const QRegularExpression heading(u"^(#{1,6})[ \\t]+(.*?)[ \\t#]*$"_s);
    static const QRegularExpression bullet(u"^[ ]{0,3}[-*+][ \\t]+"_s);
    static const QRegularExpression numbered(u"^[ ]{0,3}[0-9]+\\.[ \\t]+"_s);
    paragraph = false;
    const auto all = [&](const QRegularExpression& e) {
        return std::all_of(block.begin(), block.end(), [&](const QString& l) { return e.match(l).hasMatch(); });
    };
    if (const QRegularExpressionMatch h = heading.match(block.first()); h.hasMatch() && block.size() == 1) {
        const QString level = QString::number(h.capturedLength(1));
        return u"<h"_s + level + u'>' + inlineHtml(h.captured(2)) + u"</h"_s + level + u'>';
    }
    if (all(bullet))
        return listOf(block, bullet, u"ul"_s);
    if (all(numbered))
        return listOf(block, numbered, u"ol"_s);
    // A block that starts with a block-level tag is HTML, left as written.
    static const QRegularExpression htmlBlock(
        u"^\\s*<(address|article|aside|blockquote|div|dl|fieldset|figure|footer|form|h[1-6]|header|hr|ol|p|pre|"
        u"section|table|ul)\\b"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (htmlBlock.match(block.first()).hasMatch())
        return block.join(u' ');
    paragraph = true;
    return lines(block);
}

} // namespace

QString MarkdownText::toHtml(const QString& markdown)
{
    QList<QStringList> blocks{{}};
    for (const QString& line : markdown.split(u'\n')) {
        if (line.trimmed().isEmpty()) {
            if (!blocks.last().isEmpty())
                blocks.append(QStringList());
        } else {
            blocks.last() << line;
        }
    }
    if (blocks.last().isEmpty())
        blocks.removeLast();
    QString out;
    for (const QStringList& block : blocks) {
        bool paragraph = false;
        const QString html = blockHtml(block, paragraph);
        out += paragraph && blocks.size() > 1 ? u"<p>"_s + html + u"</p>"_s : html;
    }
    return out;
}
