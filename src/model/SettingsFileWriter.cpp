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
// array never starts with a comma.
QString choicesLine(const QuizDocument& document, int k)
{
    // Made at its size: the marker, the texts and their quotes and commas.
    qsizetype size = 24;
    for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
        size += document.Choice(k, j).size() + 3;
    QString line;
    line.reserve(size);
    line += u"Ans["_s;
    line += QString::number(k - 1);
    line += u"]=new Array(\""_s;
    line += document.Choice(k, 0);
    line += u'"';
    for (int j = 1; j < QuizDocument::ChoiceCapacity; ++j) {
        const QString& choice = document.Choice(k, j);
        if (choice.isEmpty())
            continue;
        line += u",\""_s;
        line += choice;
        line += u'"';
    }
    line += u");"_s;
    return line;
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

QStringList SettingsFileWriter::lines(const QuizDocument& document)
{
    QStringList choices;
    choices.reserve(questionCount(document));
    for (int k = 1; k <= questionCount(document); ++k)
        choices.append(choicesLine(document, k));
    PageTemplate::Values values = settingsValues(document.QuizSettings);
    values.insert(u"Qz"_s, questionTexts(document));
    return PageTemplate::named(u"data.js"_s).lines(values, {{u"Ans"_s, choices}});
}

// Line by line, so a huge question line is never held twice as text.
QByteArray SettingsFileWriter::bytes(const QuizDocument& document) const
{
    const QStringList all = lines(document);
    qsizetype size = 0;
    for (const QString& line : all)
        size += line.size() + 2;
    const bool utf8 = document.Encoding == SiteEncoding::Utf8;
    QByteArray out;
    // A character is at most two bytes in the code page, three in UTF-8.
    out.reserve(utf8 ? size * 3 + 3 : size * 2);
    // UTF-8 holds every character as it is; the code page needs escapes for some.
    if (utf8)
        out += SiteEncoding::byteOrderMark();
    for (const QString& line : all) {
        if (utf8)
            out += SiteEncoding::utf8(line);
        else
            m_codePage.appendEncoded(line, out, &UnicodeEscape::escape);
        out += "\r\n";
    }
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
