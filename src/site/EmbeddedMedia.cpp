/*
 * Copies a quiz and puts data: addresses in place of those that name a supplied file. The files
 * are first turned into a table from path to data: address; each HTML text is then searched for
 * addresses, while the two image settings are looked up whole. The source document is left
 * unchanged.
 */
#include "EmbeddedMedia.h"

#include "EscapeScriptText.h"
#include "HtmlAddresses.h"
#include "MediaAddress.h"
#include "QuizDocument.h"
#include "ScriptStringValue.h"

#include <QHash>
#include <QMimeDatabase>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using DataByPath = QHash<QString, QString>;

// An empty result means "leave the address alone"; both callers rely on it. A found entry is never
// empty, as even a file without bytes gives the "data:" prefix.
QString dataFor(const QString& written, const DataByPath& data)
{
    const MediaAddress address = MediaAddress::of(written);
    return address.kind() == MediaAddress::Kind::OwnFile ? data.value(address.path()) : QString();
}

// An HTML text as data.js holds it, with each address that names a file
// replaced; a text that names none is returned as it came.
QString embedded(const QString& literal, const DataByPath& data)
{
    // Addresses are searched for in the decoded text, so the places found refer to it and not to
    // the literal. The result must be escaped again before it is stored.
    QString shown = ScriptStringValue::of(literal);
    QList<HtmlAddresses::Found> found = HtmlAddresses::found(shown);
    // From the end, so the places before stay where they were.
    std::reverse(found.begin(), found.end());
    bool changed = false;
    for (const HtmlAddresses::Found& f : found) {
        if (const QString replacement = dataFor(f.address, data); !replacement.isEmpty()) {
            shown.replace(f.start, f.length, replacement);
            changed = true;
        }
    }
    // Returning the literal itself spares untouched texts a round of decoding and escaping that
    // might spell them differently.
    return changed ? EscapeScriptText(shown) : literal;
}

QString embeddedAddress(const QString& address, const DataByPath& data)
{
    const QString replacement = dataFor(address, data);
    return replacement.isEmpty() ? address : replacement;
}

} // namespace

// The type comes from the name's ending alone; the bytes are not examined. For example, "a.png"
// holding the bytes "abc" gives "data:image/png;base64,YWJj". An unknown ending falls back to
// application/octet-stream.
QString EmbeddedMedia::dataAddress(const QString& path, const QByteArray& bytes)
{
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QString name = type.isValid() && !type.isDefault() ? type.name() : u"application/octet-stream"_s;
    return u"data:"_s + name + u";base64,"_s + QString::fromLatin1(bytes.toBase64());
}

std::unique_ptr<QuizDocument> EmbeddedMedia::into(const QuizDocument& document,
                                                  const QList<std::pair<QString, QByteArray>>& files)
{
    // Keys must be spelled as MediaAddress gives paths, or the lookup finds nothing. If a path
    // occurs twice, the later file wins.
    DataByPath data;
    for (const auto& [path, bytes] : files)
        data.insert(path, dataAddress(path, bytes));
    // Fields are carried over one by one, so a new QuizDocument field reaches the copy only if it
    // is added here.
    auto copy = std::make_unique<QuizDocument>();
    copy->QuestionCount = document.QuestionCount;
    copy->Encoding = document.Encoding;
    copy->EditPath = document.EditPath;
    copy->QuizSettings = document.QuizSettings;
    for (int k = 1; k <= document.QuestionCount; ++k) {
        copy->QuestionText(k) = embedded(document.QuestionText(k), data);
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            copy->Choice(k, j) = embedded(document.Choice(k, j), data);
    }
    // Refers to the copy's settings, already filled above, so the edits below do not touch the
    // source.
    QuizSettings& s = copy->QuizSettings;
    for (QString* text : {&s.msg, &s.msg2, &s.tM, &s.fM})
        *text = embedded(*text, data);
    for (QString& comment : s.comment)
        comment = embedded(comment, data);
    // These hold a bare address rather than HTML, so they are neither searched nor escaped.
    s.imgN = embeddedAddress(s.imgN, data);
    s.imgN2 = embeddedAddress(s.imgN2, data);
    return copy;
}
