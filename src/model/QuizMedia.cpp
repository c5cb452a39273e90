#include "QuizMedia.h"

#include "Excerpt.h"
#include "HtmlAddresses.h"
#include "MediaAddress.h"
#include "ScriptStringValue.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

QuizMedia QuizMedia::find(const QList<Text>& texts, const QString& folder)
{
    QuizMedia media;
    QSet<QString> listed;
    const QDir quiz(folder);
    for (const Text& text : texts) {
        // The texts are held as data.js writes them; the page shows what the
        // script makes of them.
        const QString shown = ScriptStringValue::of(text.content);
        const QStringList addresses = text.isAddress ? QStringList{shown} : HtmlAddresses::in(shown);
        for (const QString& written : addresses) {
            const MediaAddress address = MediaAddress::of(written);
            if (address.kind() == MediaAddress::Kind::Outside) {
                media.problems.append(
                    {text.line, u"%1の「%2」はｸｲｽﾞのﾌｫﾙﾀﾞの外を指しているため、ｻｲﾄやﾊﾟｯｹｰｼﾞに入れられません"_s.arg(
                                    text.place, Excerpt::of(written))});
                continue;
            }
            if (address.kind() != MediaAddress::Kind::OwnFile || listed.contains(address.path()))
                continue;
            const QString path = quiz.filePath(address.path());
            if (!QFileInfo(path).isFile()) {
                media.problems.append(
                    {text.line, u"%1の「%2」が指すﾌｧｲﾙ \"%3\" がありません"_s.arg(text.place, Excerpt::of(written),
                                                                                  QDir::toNativeSeparators(path))});
                continue;
            }
            listed.insert(address.path());
            media.files.append({written, address.path(), path});
        }
    }
    return media;
}
