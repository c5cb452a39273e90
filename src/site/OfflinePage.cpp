#include "OfflinePage.h"

#include "PageTemplate.h"
#include "SettingsFileWriter.h"
#include "SiteEncoding.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// A data.js line, safe inside a script element: "</" would end the element
// and "<!--" change how it is read; in a script string or comment "<\/" and
// "<\!--" mean the same.
QString inlined(const QString& line)
{
    if (!line.contains(u'<'))
        return line;
    QString safe = line;
    safe.replace(u"</"_s, u"<\\/"_s);
    safe.replace(u"<!--"_s, u"<\\!--"_s);
    return safe;
}

QString imageTable(const QList<std::pair<QString, QByteArray>>& images)
{
    QStringList entries;
    for (const auto& [name, bytes] : images)
        entries << u"\""_s + name + u"\":\"data:image/gif;base64,"_s + QString::fromLatin1(bytes.toBase64()) + u'"';
    return entries.join(u',');
}

QStringList pageFile(const QString& name)
{
    return PageTemplate::named(name).lines();
}

// A line of the page as it is stored: UTF-8, ended by CR LF.
void appendLine(QByteArray& out, const QString& line)
{
    SiteEncoding::appendUtf8(line, out);
    out += "\r\n";
}

} // namespace

// The page's lines handed to sink as they are made: the quiz's data lines
// go straight from the writer into the page, never held as a list.
void OfflinePage::write(const PageTemplate::LineSink& sink, const QuizDocument& document,
                        const QList<std::pair<QString, QByteArray>>& images, const QStringList& hostScript,
                        const QString& title, const PlayerOptions& player)
{
    PageTemplate::Blocks blocks{
        {u"style"_s, pageFile(u"offline.css"_s)},
        {u"rules"_s, pageFile(u"quiz-rules.js"_s)},
        {u"engine"_s, pageFile(u"offline-engine.js"_s)},
        {u"body"_s, pageFile(u"offline-body.html"_s)},
    };
    if (!hostScript.isEmpty())
        blocks.insert(u"host"_s, PageTemplate::named(u"host-script.html"_s).lines({}, {{u"script"_s, hostScript}}));
    const auto data = [&document](const PageTemplate::LineSink& dataSink) {
        SettingsFileWriter::writeLines(document, [&dataSink](const QString& line) { dataSink(inlined(line)); });
    };
    const QString shownTitle = title.trimmed().isEmpty() ? u"クイズ"_s : title.trimmed();
    PageTemplate::named(u"offline.html"_s)
        .write(sink,
               {{u"images"_s, imageTable(images)},
                {u"quizTitle"_s, shownTitle.toHtmlEscaped()},
                {u"fixedTime"_s, player.fixedTime ? u"true"_s : u"false"_s},
                {u"review"_s, player.review ? u"true"_s : u"false"_s}},
               blocks, {{u"data"_s, data}});
}

QByteArray OfflinePage::bytes(const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                              const QStringList& hostScript, const QString& title, const PlayerOptions& player)
{
    QByteArray out = SiteEncoding::byteOrderMark();
    // The data in UTF-8 and the page's own scripts: room never used is
    // never touched.
    out.reserve(SettingsFileWriter::characterEstimate(document) * 3 + 256 * 1024);
    write([&out](const QString& line) { appendLine(out, line); }, document, images, hostScript, title, player);
    return out;
}

void OfflinePage::bytesInChunks(qsizetype chunk, const std::function<void(const QByteArray&)>& sink,
                                const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                                const QStringList& hostScript, const QString& title, const PlayerOptions& player)
{
    QByteArray made = SiteEncoding::byteOrderMark();
    made.reserve(chunk + chunk / 4);
    write(
        [&](const QString& line) {
            appendLine(made, line);
            if (made.size() >= chunk) {
                sink(made);
                made = QByteArray();
                made.reserve(chunk + chunk / 4);
            }
        },
        document, images, hostScript, title, player);
    sink(made);
}
