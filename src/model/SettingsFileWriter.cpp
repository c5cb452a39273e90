#include "SettingsFileWriter.h"

#include "AtomicFileSaver.h"
#include "CodePage.h"
#include "PageTemplate.h"
#include "QuizDocument.h"
#include "UnicodeEscape.h"

#include <QIODevice>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

int questionCount(const QuizDocument& document)
{
    return std::clamp<int>(document.QuestionCount, 0, QuizDocument::QuestionCapacity);
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

QString questionTexts(const QuizDocument& document)
{
    QStringList texts;
    for (int k = 1; k <= questionCount(document); ++k)
        texts.append(document.QuestionText(k));
    return quoted(texts.join(u"\",\""_s));
}

// The filled choices closed up, the correct answer first. The correct answer's
// place is always written, even when a hand-edited file left it empty, so the
// array never starts with a comma. Made in `line`, whose room is kept from
// one question to the next.
void makeChoicesLine(const QuizDocument& document, int k, QString& line)
{
    // Written through a pointer into room made once: the marker and its
    // number, each text with its quotes and comma, and the end.
    qsizetype size = 40;
    for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
        size += document.Choice(k, j).size() + 3;
    line.resize(size);
    char16_t* p = reinterpret_cast<char16_t*>(line.data());
    const auto put = [&p](QStringView text) { p = std::copy(text.utf16(), text.utf16() + text.size(), p); };
    put(u"Ans[");
    put(QString::number(k - 1));
    put(u"]=new Array(\"");
    put(document.Choice(k, 0));
    put(u"\"");
    for (int j = 1; j < QuizDocument::ChoiceCapacity; ++j) {
        const QString& choice = document.Choice(k, j);
        if (choice.isEmpty())
            continue;
        put(u",\"");
        put(choice);
        put(u"\"");
    }
    put(u");");
    line.truncate(p - reinterpret_cast<const char16_t*>(line.constData()));
}

QString comments(const QuizSettings& settings)
{
    QStringList comments;
    for (const QString& comment : settings.comment)
        comments.append(quoted(comment));
    return comments.join(u',');
}

PageTemplate::Values settingsValues(const QuizSettings& s)
{
    return {
        {u"EndQ_N"_s, s.EndQ_N},     {u"timeC"_s, s.timeC}, {u"Max_T"_s, s.Max_T},   {u"imgN"_s, s.imgN},
        {u"imgN2"_s, s.imgN2},       {u"ans"_s, s.ans},     {u"B_pass"_s, s.B_pass}, {u"msg"_s, s.msg},
        {u"comment"_s, comments(s)}, {u"msg2"_s, s.msg2},   {u"tM"_s, s.tM},         {u"fM"_s, s.fM},
    };
}

} // namespace

SettingsFileWriter::SettingsFileWriter(const CodePage& codePage) : m_codePage(codePage) {}

// Every text with its quotes and commas, and the template's own lines.
qsizetype SettingsFileWriter::characterEstimate(const QuizDocument& document)
{
    qsizetype size = 16 * 1024;
    for (int k = 1; k <= questionCount(document); ++k) {
        size += document.QuestionText(k).size() + 3 + 32;
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            size += document.Choice(k, j).size() + 3;
    }
    return size;
}

void SettingsFileWriter::writeLines(const QuizDocument& document, const PageTemplate::LineSink& sink)
{
    PageTemplate::Values values = settingsValues(document.QuizSettings);
    values.insert(u"Qz"_s, questionTexts(document));
    const auto choices = [&document](const PageTemplate::LineSink& choiceSink) {
        QString line;
        for (int k = 1; k <= questionCount(document); ++k) {
            makeChoicesLine(document, k, line);
            choiceSink(line);
        }
    };
    PageTemplate::named(u"data.js"_s).write(sink, values, {}, {{u"Ans"_s, choices}});
}

QStringList SettingsFileWriter::lines(const QuizDocument& document)
{
    QStringList all;
    writeLines(document, [&all](const QString& line) { all << line; });
    return all;
}

// Each line encoded as soon as it is made, so the text of the file is never
// held whole beside its bytes.
QByteArray SettingsFileWriter::bytes(const QuizDocument& document) const
{
    const bool utf8 = document.Encoding == SiteEncoding::Utf8;
    QByteArray out;
    // A character is at most two bytes in the code page, three in UTF-8;
    // room never used is never touched.
    out.reserve(characterEstimate(document) * (utf8 ? 3 : 2));
    // UTF-8 holds every character as it is; the code page needs escapes for some.
    if (utf8)
        out += SiteEncoding::byteOrderMark();
    writeLines(document, [&](const QString& line) {
        if (utf8)
            out += SiteEncoding::utf8(line);
        else
            m_codePage.appendEncoded(line, out, &UnicodeEscape::escape);
        out += "\r\n";
    });
    return out;
}

bool SettingsFileWriter::write(QIODevice& device, const QuizDocument& document) const
{
    return AtomicFileSaver::writeAll(device, bytes(document));
}

FileWriteResult SettingsFileWriter::save(const QString& path, const QuizDocument& document) const
{
    return AtomicFileSaver::save(path, bytes(document));
}
