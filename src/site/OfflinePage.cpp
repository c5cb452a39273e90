#include "OfflinePage.h"

#include "PageTemplate.h"
#include "SettingsFileWriter.h"
#include "SiteEncoding.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// data.js's text, safe inside a script element: "</" would end the element
// and "<!--" change how it is read; in a script string or comment "<\/" and
// "<\!--" mean the same.
QStringList inlineScript(QStringList lines)
{
    for (QString& line : lines) {
        line.replace(u"</"_s, u"<\\/"_s);
        line.replace(u"<!--"_s, u"<\\!--"_s);
    }
    return lines;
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

} // namespace

QString OfflinePage::text(const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                          const QStringList& hostScript, const QString& title, const PlayerOptions& player)
{
    PageTemplate::Blocks blocks{
        {u"style"_s, pageFile(u"offline.css"_s)},      {u"data"_s, inlineScript(SettingsFileWriter::lines(document))},
        {u"rules"_s, pageFile(u"quiz-rules.js"_s)},    {u"engine"_s, pageFile(u"offline-engine.js"_s)},
        {u"body"_s, pageFile(u"offline-body.html"_s)},
    };
    if (!hostScript.isEmpty())
        blocks.insert(u"host"_s, PageTemplate::named(u"host-script.html"_s).lines({}, {{u"script"_s, hostScript}}));
    const QString shownTitle = title.trimmed().isEmpty() ? u"クイズ"_s : title.trimmed();
    const QStringList lines = PageTemplate::named(u"offline.html"_s)
                                  .lines({{u"images"_s, imageTable(images)},
                                          {u"quizTitle"_s, shownTitle.toHtmlEscaped()},
                                          {u"fixedTime"_s, player.fixedTime ? u"true"_s : u"false"_s},
                                          {u"review"_s, player.review ? u"true"_s : u"false"_s}},
                                         blocks);
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

QByteArray OfflinePage::bytes(const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                              const QStringList& hostScript, const QString& title, const PlayerOptions& player)
{
    return SiteEncoding::byteOrderMark() + SiteEncoding::utf8(text(document, images, hostScript, title, player));
}
