#include "OfflinePage.h"

#include "AppIdentity.h"
#include "OfflineEngine.h"
#include "SettingsFileWriter.h"
#include "SiteEncoding.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// data.js's text, safe inside a script element: "</" would end the element
// and "<!--" change how it is read; in a script string or comment "<\/" and
// "<\!--" mean the same.
QString inlineScript(const QStringList& lines)
{
    QString text = lines.join(u"\r\n"_s);
    text.replace(u"</"_s, u"<\\/"_s);
    text.replace(u"<!--"_s, u"<\\!--"_s);
    return text;
}

QString imageTable(const QList<std::pair<QString, QByteArray>>& images)
{
    QStringList entries;
    for (const auto& [name, bytes] : images)
        entries << u"\""_s + name + u"\":\"data:image/gif;base64,"_s + QString::fromLatin1(bytes.toBase64()) + u'"';
    return u"var offlineImages={"_s + entries.join(u',') + u"};"_s;
}

} // namespace

QString OfflinePage::text(const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                          const QString& hostScript)
{
    QStringList lines{
        u"<!DOCTYPE html>"_s,
        u"<HTML lang=\"ja\">"_s,
        u"<HEAD>"_s,
        u"<META charset=\"utf-8\">"_s,
        u"<META name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_s,
        u"<TITLE></TITLE>"_s,
        u"<STYLE>"_s + OfflineEngine::style() + u"</STYLE>"_s,
        u"<SCRIPT type=\"text/javascript\">"_s,
        inlineScript(SettingsFileWriter::lines(document)),
        u"</SCRIPT>"_s,
    };
    if (!hostScript.isEmpty())
        lines << u"<SCRIPT type=\"text/javascript\">"_s << hostScript << u"</SCRIPT>"_s;
    lines << QStringList{
        u"<SCRIPT type=\"text/javascript\">"_s,
        imageTable(images),
        u"var offlineTitle=\""_s + AppIdentity::title() + u"\";"_s,
        OfflineEngine::script(),
        u"</SCRIPT>"_s,
        u"</HEAD>"_s,
        u"<BODY BGCOLOR=\"#F4F4FF\">"_s,
        OfflineEngine::body(),
        u"</BODY>"_s,
        u"</HTML>"_s,
    };
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

QByteArray OfflinePage::bytes(const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                              const QString& hostScript)
{
    return SiteEncoding::byteOrderMark() + SiteEncoding::utf8(text(document, images, hostScript));
}
