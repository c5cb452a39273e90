/*
 * Turns questions into Moodle's XML in two passes. The first makes a MoodleQuestion of each: the
 * addresses in its texts are rewritten and the bytes of the files they name are gathered, through
 * one QuizFiles that all the questions share. What stops a question becomes a problem and the loop
 * goes on, so one run reports on every question. The second pass writes the XML, from memory
 * alone, and only when the result is still ok, so a missing picture leaves no half-written
 * document.
 */
#include "MoodleXmlWriter.h"

#include "Excerpt.h"
#include "HtmlAddresses.h"
#include "InputFile.h"
#include "MediaAddress.h"
#include "MoodleFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file to embed: the name and path Moodle knows it by, and its raw bytes, which become base64
// only in writeFiles.
struct CarriedFile
{
    MoodleFileName::InMoodle name;
    QByteArray bytes;
};

// A text as Moodle keeps it: its addresses of the quiz's own files turned
// into @@PLUGINFILE@@ ones, and those files.
struct MoodleText
{
    QString html;
    QList<CarriedFile> files;
};

// Reads each file of the quiz's folder once, however many texts show it.
class QuizFiles
{
public:
    QuizFiles(const QString& folder, const QMap<QString, QByteArray>& added) : m_folder(folder), m_read(added) {}

    // The text with its files, or the problem that keeps it from Moodle.
    std::optional<MoodleText> carried(const QString& html, QString& problem)
    {
        MoodleText text{html, {}};
        QList<HtmlAddresses::Found> found = HtmlAddresses::found(html);
        // From the end, so that each replacement leaves the earlier places.
        std::reverse(found.begin(), found.end());
        for (const HtmlAddresses::Found& f : found) {
            const MediaAddress address = MediaAddress::of(f.address);
            if (address.kind() == MediaAddress::Kind::Outside) {
                problem = u"「%1」はｸｲｽﾞのﾌｫﾙﾀﾞの外を指しているため、Moodle XML に入れられません"_s.arg(
                    Excerpt::of(f.address));
                return std::nullopt;
            }
            // Addresses of other kinds stay in the text as they are and carry no file.
            if (address.kind() != MediaAddress::Kind::OwnFile)
                continue;
            const std::optional<QByteArray> bytes = read(address.path(), f.address, problem);
            if (!bytes)
                return std::nullopt;
            const MoodleFileName::InMoodle name = MoodleFileName::inMoodle(address.path());
            text.html.replace(f.start, f.length, u"@@PLUGINFILE@@/"_s + name.reference);
            // A file shown twice in one text has both addresses rewritten but is embedded once.
            const bool listed = std::any_of(text.files.begin(), text.files.end(), [&](const CarriedFile& c) {
                return c.name.path == name.path && c.name.name == name.name;
            });
            // Prepending makes up for the walk from the end. A text showing A, B, A lists A, puts
            // B before it and skips the first A, which gives B, A.
            if (!listed)
                text.files.prepend({name, *bytes});
        }
        return text;
    }

private:
    // path is both the key in m_read and the place under the folder; written is the address as the
    // text has it, used only in messages. A failure sets problem and is not remembered, so the
    // next text naming the file tries the disk again.
    std::optional<QByteArray> read(const QString& path, const QString& written, QString& problem)
    {
        // The constructor puts the added files here, so they win over a file of the same path on
        // disk and are found even when there is no folder.
        if (const auto known = m_read.constFind(path); known != m_read.cend())
            return *known;
        // A quiz not yet saved has no folder of its own to look in.
        if (m_folder.isEmpty()) {
            problem = u"「%1」が指すﾌｧｲﾙがありません (ｸｲｽﾞのﾌｫﾙﾀﾞがまだ決まっていません)"_s.arg(Excerpt::of(written));
            return std::nullopt;
        }
        const QString file = QDir(m_folder).filePath(path);
        const InputFile::Result input = QFileInfo(file).isFile() ? InputFile::read(file) : InputFile::Result{};
        // The message follows input.ok(): a result with an error brings its own text, and one
        // without means that no file stands at the path.
        if (!QFileInfo(file).isFile() || !input.ok()) {
            problem = input.ok() ? u"「%1」が指すﾌｧｲﾙ \"%2\" がありません"_s.arg(Excerpt::of(written),
                                                                                 QDir::toNativeSeparators(file))
                                 : input.error;
            return std::nullopt;
        }
        m_read.insert(path, input.bytes);
        return input.bytes;
    }

    QString m_folder;
    QMap<QString, QByteArray> m_read;
};

// What the question bank lists: the question's words, without markup.
QString nameOf(const QString& html, int number)
{
    // Each tag becomes a space, not nothing, so that words on its two sides stay apart:
    // "<p>A<br>B</p>" gives "A B" once simplified. A text of a picture alone leaves no words and
    // is named by its number.
    static const QRegularExpression tag(u"<[^>]*>"_s);
    QString words = QString(html).replace(tag, u" "_s).simplified();
    return words.isEmpty() ? u"問題 %1"_s.arg(number) : Excerpt::of(words, 50);
}

void writeFiles(QXmlStreamWriter& xml, const QList<CarriedFile>& files)
{
    for (const CarriedFile& file : files) {
        xml.writeStartElement(u"file"_s);
        xml.writeAttribute(u"name"_s, file.name.name);
        xml.writeAttribute(u"path"_s, file.name.path);
        xml.writeAttribute(u"encoding"_s, u"base64"_s);
        xml.writeCharacters(QString::fromLatin1(file.bytes.toBase64()));
        xml.writeEndElement();
    }
}

void writeText(QXmlStreamWriter& xml, const QString& element, const MoodleText& text, const QString& format = u"html"_s)
{
    xml.writeStartElement(element);
    xml.writeAttribute(u"format"_s, format);
    xml.writeStartElement(u"text"_s);
    // CDATA keeps the HTML's own tags from being read as XML elements; the stream writer splits a
    // "]]>" in the text over two sections.
    xml.writeCDATA(text.html);
    xml.writeEndElement();
    writeFiles(xml, text.files);
    xml.writeEndElement();
}

void writeNamed(QXmlStreamWriter& xml, const QString& element, const QString& text)
{
    xml.writeStartElement(element);
    xml.writeTextElement(u"text"_s, text);
    xml.writeEndElement();
}

// The quiz's question, its choices the answers, its texts carried.
struct MoodleQuestion
{
    // The place in the quiz, counted from 1.
    int number = 0;
    MoodleText text;
    // The correct answer comes first; writeQuestion tells it by its place alone.
    QList<MoodleText> answers;
    bool writtenAnswer = false;
};

void writeQuestion(QXmlStreamWriter& xml, const MoodleQuestion& q)
{
    xml.writeStartElement(u"question"_s);
    xml.writeAttribute(u"type"_s, q.writtenAnswer ? u"shortanswer"_s : u"multichoice"_s);
    writeNamed(xml, u"name"_s, nameOf(q.text.html, q.number));
    writeText(xml, u"questiontext"_s, q.text);
    // An empty MoodleText writes the element with an empty text and no files.
    writeText(xml, u"generalfeedback"_s, {});
    xml.writeTextElement(u"defaultgrade"_s, u"1"_s);
    xml.writeTextElement(u"penalty"_s, u"0"_s);
    xml.writeTextElement(u"hidden"_s, u"0"_s);
    if (q.writtenAnswer) {
        xml.writeTextElement(u"usecase"_s, u"0"_s);
    } else {
        xml.writeTextElement(u"single"_s, u"true"_s);
        // The correct answer is written first in the file, so without shuffling its place would
        // give it away.
        xml.writeTextElement(u"shuffleanswers"_s, u"true"_s);
        xml.writeTextElement(u"answernumbering"_s, u"abc"_s);
    }
    for (qsizetype i = 0; i < q.answers.size(); ++i) {
        xml.writeStartElement(u"answer"_s);
        // Three answers get 100, 0 and 0; a short answer has just one, which gets 100.
        xml.writeAttribute(u"fraction"_s, i == 0 ? u"100"_s : u"0"_s);
        // A short answer is compared as the student types it.
        xml.writeAttribute(u"format"_s, q.writtenAnswer ? u"plain_text"_s : u"html"_s);
        xml.writeStartElement(u"text"_s);
        xml.writeCDATA(q.answers[i].html);
        xml.writeEndElement();
        writeFiles(xml, q.answers[i].files);
        writeText(xml, u"feedback"_s, {});
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

WrittenQuestions MoodleXmlWriter::write(const QList<ImportedQuestion>& questions,
                                        const QuestionFormat::WriteContext& context)
{
    WrittenQuestions written;
    QuizFiles files(context.folder, context.added);
    QList<MoodleQuestion> kept;
    int number = 0;
    for (const ImportedQuestion& q : questions) {
        // Counted before anything can fail, so the number in a problem is the question's place in
        // the whole list.
        ++number;
        QStringList choices;
        for (const QString& choice : q.choices) {
            // Empty choices are dropped before the kind is chosen: "Tokyo", "", "" leaves one
            // choice and makes a short-answer question.
            if (!choice.isEmpty())
                choices << choice;
        }
        MoodleQuestion moodle{number, {}, {}, choices.size() == 1};
        QString problem;
        std::optional<MoodleText> text = files.carried(q.text, problem);
        // The first failure resets text, which ends the loop: a question reports one problem at
        // most, and problem still holds its message.
        for (qsizetype i = 0; text && i < choices.size(); ++i) {
            // A short answer goes in as plain text, so no addresses are looked for in it and it
            // carries no files.
            const std::optional<MoodleText> answer =
                moodle.writtenAnswer ? MoodleText{choices[i], {}} : files.carried(choices[i], problem);
            if (!answer)
                text.reset();
            else
                moodle.answers << *answer;
        }
        if (!text) {
            written.problems.append({{}, 0, u"%1問目: "_s.arg(number) + problem});
            continue;
        }
        moodle.text = *text;
        kept << moodle;
    }
    if (!written.ok())
        return written;
    QXmlStreamWriter xml(&written.bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(u"quiz"_s);
    // Moodle puts the questions that follow a category entry into that category, so this one has
    // to come before them.
    xml.writeStartElement(u"question"_s);
    xml.writeAttribute(u"type"_s, u"category"_s);
    writeNamed(xml, u"category"_s, u"$course$/"_s + (context.title.isEmpty() ? u"quiz"_s : context.title));
    xml.writeEndElement();
    for (const MoodleQuestion& q : kept)
        writeQuestion(xml, q);
    // Also closes the quiz element, which is still open here.
    xml.writeEndDocument();
    return written;
}
