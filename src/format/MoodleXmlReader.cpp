/*
 * Reads a Moodle XML export into quiz questions and the pictures they show. ExportParser walks the
 * elements and hands over one question at a time; QuestionTaker converts or refuses it, sending
 * the outcome to the QuestionCollector and its pictures to FilePlaces. Parsing and taking
 * alternate, so a broken document may come to light after questions were already taken, and read
 * then returns the XML problem alone. At the end the collector finishes first, since the taker
 * adds its notes and files to that result.
 */
#include "MoodleXmlReader.h"

#include "ControlCharacters.h"
#include "Excerpt.h"
#include "MoodleFileName.h"
#include "MoodleTextFormat.h"
#include "QuestionCollector.h"
#include "QuizDocument.h"
#include "QuizPictures.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString pluginFile = u"@@PLUGINFILE@@/"_s;

struct MoodleFile
{
    // Moodle's place in the text's own area: "/" or "/sub/", and the name.
    QString path;
    QString name;
    QByteArray bytes;
    // False when the base64 was broken. That is no problem by itself; the question is refused only
    // when a converted text shows this file.
    bool decoded = true;
};

// A text with its format and the files it shows, as Moodle keeps each.
struct TextArea
{
    QString text;
    QString format;
    QList<MoodleFile> files;
};

struct Answer
{
    // In percent, 100 being fully right. A missing or unreadable attribute leaves 0, a wrong
    // answer.
    double fraction = 0;
    TextArea text;
};

struct MoodleQuestion
{
    QString type;
    int line = 0;
    QString name;
    TextArea questionText;
    // Stays "true" when the element is absent; only the exact text "false" changes how answers are
    // judged.
    QString single = u"true"_s;
    QList<Answer> answers;
    // Feedback of any kind: a quiz has no place to show it.
    bool hasFeedback = false;
};

// PHP's trim, as Moodle trims every text it reads.
QString phpTrimmed(const QString& text)
{
    const auto trimmed = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\0' || c == u'\x0B';
    };
    qsizetype begin = 0, end = text.size();
    while (begin < end && trimmed(text[begin]))
        ++begin;
    while (end > begin && trimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Moodle writes a file's bytes in base64, which PHP decodes past white space.
std::optional<QByteArray> base64Of(const QString& text)
{
    QByteArray compact = text.toLatin1();
    compact.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    // Fails at a bad character instead of skipping it, so a damaged picture is reported and not
    // stored with wrong bytes.
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// The elements of an export, each read to its end.
class ExportParser
{
public:
    explicit ExportParser(const QByteArray& bytes) : m_xml(bytes) {}

    // Calls take on every question; false when the export is not one.
    template <typename Take>
    bool questions(Take&& take)
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != u"quiz"_s)
            return false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"question"_s) {
                // Reads past the whole element, so that the next step lands on its sibling and not
                // on its first child.
                m_xml.skipCurrentElement();
                continue;
            }
            take(question());
        }
        // The loop ends at the closing tag and at a parse error alike, so true says only that the
        // root was right; the caller still has to ask hasError.
        return true;
    }

    bool hasError() const { return m_xml.hasError(); }
    QString errorString() const { return m_xml.errorString(); }
    int errorLine() const { return int(m_xml.lineNumber()); }

private:
    // Children may come in any order, with one dependence: an answer without a format of its own
    // takes the question text's. An answer standing before <questiontext> gets an empty format,
    // which html() treats as HTML.
    MoodleQuestion question()
    {
        MoodleQuestion q;
        q.type = m_xml.attributes().value(u"type"_s).toString();
        q.line = int(m_xml.lineNumber());
        while (m_xml.readNextStartElement()) {
            const QStringView name = m_xml.name();
            if (name == u"name")
                q.name = textArea().text;
            else if (name == u"questiontext")
                q.questionText = textArea(u"html"_s);
            else if (name == u"single")
                q.single = phpTrimmed(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
            else if (name == u"answer")
                q.answers.append(answer(q, q.questionText.format));
            else if (name == u"generalfeedback" || name == u"correctfeedback" || name == u"partiallycorrectfeedback" ||
                     name == u"incorrectfeedback" || name == u"hint")
                q.hasFeedback |= !textArea().text.isEmpty();
            else
                m_xml.skipCurrentElement();
        }
        return q;
    }

    Answer answer(MoodleQuestion& q, const QString& defaultFormat)
    {
        Answer a;
        // Attributes belong to the current start tag, so the fraction is read before textArea
        // moves the reader on.
        a.fraction = m_xml.attributes().value(u"fraction"_s).toDouble();
        a.text = textArea(defaultFormat, [&](QStringView name) {
            if (name != u"feedback")
                return false;
            q.hasFeedback |= !textArea().text.isEmpty();
            return true;
        });
        return a;
    }

    // The element's <text> and <file>s; other children are read by other,
    // when it takes them, or passed over.
    template <typename Other = bool (*)(QStringView)>
    TextArea textArea(
        const QString& defaultFormat = u"html"_s, Other other = [](QStringView) { return false; })
    {
        TextArea area;
        // An attribute that is present wins over the default, even when it is empty.
        area.format = m_xml.attributes().hasAttribute(u"format"_s)
                          ? m_xml.attributes().value(u"format"_s).toString().trimmed()
                          : defaultFormat;
        while (m_xml.readNextStartElement()) {
            // When other answers true it must have read its element to the end, as nothing here
            // skips it then.
            const QStringView name = m_xml.name();
            if (name == u"text")
                // Markup belongs in CDATA or written as entities, as Moodle asks.
                area.text = phpTrimmed(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
            else if (name == u"file")
                area.files.append(file());
            else if (!other(name))
                m_xml.skipCurrentElement();
        }
        return area;
    }

    MoodleFile file()
    {
        MoodleFile f;
        // Copied before the element's text is read, which moves the reader off the start tag.
        const QXmlStreamAttributes attributes = m_xml.attributes();
        f.name = attributes.value(u"name"_s).toString().trimmed();
        f.path = attributes.hasAttribute(u"path"_s) ? attributes.value(u"path"_s).toString().trimmed() : u"/"_s;
        const std::optional<QByteArray> bytes = base64Of(m_xml.readElementText());
        f.decoded = bytes.has_value();
        f.bytes = bytes.value_or(QByteArray());
        return f;
    }

    QXmlStreamReader m_xml;
};

// Puts each picture in images/ under its own name; two different files of
// one name (every pasted picture is "image.png") get the next free one.
class FilePlaces
{
public:
    explicit FilePlaces(QuestionFormat::Occupied occupied) : m_occupied(std::move(occupied)) {}

    // Returns the path really used, which can differ from the wanted one. The same bytes under the
    // same name share one file; other bytes under that name move on to another candidate.
    QString place(const QString& wanted, const QByteArray& bytes)
    {
        const QString path = QuizPictures::freePath(wanted, [&](const QString& candidate) {
            // Files placed during this import are asked first, since the callback is not told
            // about them. Without a callback, only they can occupy a path.
            const auto taken = m_taken.constFind(candidate);
            if (taken != m_taken.cend())
                return *taken != bytes;
            return m_occupied && m_occupied(candidate, bytes);
        });
        // A path already held here carries the same bytes, so it is not listed a second time.
        if (!m_taken.contains(path)) {
            m_taken.insert(path, bytes);
            m_files.append({path, bytes});
        }
        return path;
    }

    QList<BankFile> files() const { return m_files; }

private:
    QuestionFormat::Occupied m_occupied;
    QHash<QString, QByteArray> m_taken;
    // In the order of first placing, which the hash does not keep.
    QList<BankFile> m_files;
};

// Turns each question into the quiz's, or says why it cannot be one.
class QuestionTaker
{
public:
    QuestionTaker(QuestionCollector& collector, const QuestionFormat::Occupied& occupied)
        : m_collector(collector), m_places(occupied)
    {}

    void take(const MoodleQuestion& q)
    {
        if (q.type == u"category"_s) {
            ++m_categories;
            return;
        }
        // Descriptions are numbered and categories are not: a category, a multichoice, a
        // description and a truefalse give the multichoice 1, the description 2 and the truefalse
        // 3.
        ++m_number;
        m_where = u"%1問目「%2」: "_s.arg(m_number).arg(Excerpt::of(q.name, 40));
        if (q.type == u"description"_s) {
            m_notes << m_where + u"説明 (description) は問題ではないため読み飛ばしました"_s;
            return;
        }
        m_problem.clear();
        // A question refused leaves no picture behind.
        const FilePlaces placedBefore = m_places;
        std::optional<ImportedQuestion> taken;
        if (q.type == u"multichoice"_s)
            taken = multipleChoice(q);
        else if (q.type == u"shortanswer"_s)
            taken = shortAnswer(q);
        else if (q.type == u"truefalse"_s)
            taken = trueFalse(q);
        else
            m_problem = u"種類「%1」の問題は読めません (多肢選択、記述、正誤の問題を読みます)"_s.arg(q.type);
        // Looks at the converted texts, the ones the quiz would store, and only when nothing else
        // was wrong.
        if (taken && m_problem.isEmpty()) {
            if (const QString control = ControlCharacters::find(taken->text + taken->choices.join(u'\n'));
                !control.isEmpty())
                m_problem = u"制御文字 (%1) が含まれています"_s.arg(control);
        }
        // Both are checked because a picture can fail deep inside html() while the conversion
        // still returns a question.
        if (!m_problem.isEmpty() || !taken) {
            m_places = placedBefore;
            return m_collector.refuse(q.line, m_where + m_problem);
        }
        // Counted only for questions that were accepted, so the note speaks of questions the quiz
        // now has.
        m_feedback += q.hasFeedback ? 1 : 0;
        taken->origin = q.line;
        m_collector.add(std::move(*taken));
    }

    // Appends to the notes but replaces the file list, so result must already be the collector's
    // finished one. Totals come before the notes on single questions.
    void finish(ImportedQuestions& result)
    {
        if (m_categories > 0)
            result.notes << u"ｶﾃｺﾞﾘ %1件は問題ではないため読み飛ばしました"_s.arg(m_categories);
        if (m_feedback > 0)
            result.notes << u"%1問の解説とﾌｨｰﾄﾞﾊﾞｯｸは、ｸｲｽﾞに表示する所がないため読み込みませんでした"_s.arg(
                m_feedback);
        result.notes << m_notes;
        result.files = m_places.files();
    }

private:
    std::optional<ImportedQuestion> multipleChoice(const MoodleQuestion& q)
    {
        if (q.answers.isEmpty())
            return refused(u"選択肢がありません"_s);
        if (q.answers.size() > QuizDocument::ChoiceCapacity)
            return refused(u"選択肢が10個を超えています"_s);
        // The highest fraction is the right answer, and the first one wins a tie. In a
        // single-answer question with 100, 50 and 0, the 50 becomes a plain wrong choice.
        const auto right = std::max_element(q.answers.begin(), q.answers.end(),
                                            [](const Answer& a, const Answer& b) { return a.fraction < b.fraction; });
        if (right->fraction <= 0)
            return refused(u"正解 (点数が 0 より大きい答え) がありません"_s);
        const auto scoring =
            std::count_if(q.answers.begin(), q.answers.end(), [](const Answer& a) { return a.fraction > 0; });
        // Allowing several answers is no obstacle by itself: 100, 0, 0 is taken, while 50, 50, 0
        // has two scoring answers and is refused.
        if (q.single == u"false"_s && scoring > 1)
            return refused(u"正解が複数ある問題 (%1個) は読めません。正解を1つにして下さい"_s.arg(scoring));
        // The right answer moves to the front and the others keep their order: A 0, B 100, C 0
        // becomes B, A, C.
        ImportedQuestion taken{html(q.questionText), {html(right->text)}, 0};
        for (auto a = q.answers.begin(); a != q.answers.end(); ++a) {
            // Compares positions, not texts, so a wrong answer worded like the right one is kept.
            if (a != right)
                taken.choices << html(a->text);
        }
        return taken;
    }

    std::optional<ImportedQuestion> shortAnswer(const MoodleQuestion& q)
    {
        // The first answer worth 100 is kept. Further ones, whether fully or partly right, are
        // only named in a note.
        const auto right =
            std::find_if(q.answers.begin(), q.answers.end(), [](const Answer& a) { return a.fraction >= 100; });
        if (right == q.answers.end())
            return refused(u"正解 (100% の答え) がありません"_s);
        QStringList others;
        for (const Answer& a : q.answers) {
            // Compared by address, so a second answer with the same text still counts as another
            // one.
            if (&a != &*right)
                others << u"「%1」"_s.arg(Excerpt::of(a.text.text, 40));
        }
        if (!others.isEmpty())
            m_notes << m_where + u"正解「%1」だけを読み、ほかの答え%2は読み込みませんでした"_s.arg(
                                     Excerpt::of(right->text.text, 40), others.join(u'、'));
        // Moodle compares a short answer as plain text.
        return ImportedQuestion{html(q.questionText), {right->text.text}, 0};
    }

    std::optional<ImportedQuestion> trueFalse(const MoodleQuestion& q)
    {
        // The answers are "true" and "false"; older exports wrote them in the
        // site's language, true first.
        std::optional<bool> answer;
        for (qsizetype i = 0; i < q.answers.size(); ++i) {
            const QString& text = q.answers[i].text.text;
            // The exact words decide, and position only for other wording: with "Vrai" at 100 and
            // "Faux" at 0, the first counts as true.
            const bool isTrue = text == u"true"_s || (text != u"false"_s && i == 0);
            if (q.answers[i].fraction >= 100)
                answer = isTrue;
        }
        if (!answer)
            return refused(u"正解 (100% の答え) がありません"_s);
        const QString yes = u"正しい"_s, no = u"誤り"_s;
        // Both choices are written out here whatever the export called them, with the right one in
        // front.
        return ImportedQuestion{html(q.questionText), *answer ? QStringList{yes, no} : QStringList{no, yes}, 0};
    }

    // Records the reason and returns the empty value in one step; take() reads the reason from
    // m_problem.
    std::nullopt_t refused(const QString& why)
    {
        m_problem = why;
        return std::nullopt;
    }

    // The text as the page shows it, its pictures at their places in the
    // quiz's folder.
    QString html(const TextArea& area)
    {
        // Rendered before the pictures are looked up, so the addresses go in untouched by escaping
        // and Markdown links are already tags. An unknown format name falls back to HTML.
        QString text = MoodleTextFormat::rendered(
            area.text, MoodleTextFormat::xmlNamed(area.format).value_or(MoodleTextFormat::Kind::Html));
        qsizetype at = 0;
        while ((at = text.indexOf(pluginFile, at)) >= 0) {
            // The path runs up to a quote, bracket, white space or the start of a query, fragment
            // or entity. In src="@@PLUGINFILE@@/a%20b.png" it is a%20b.png, decoded to "a b.png"
            // for the lookup.
            qsizetype end = at + pluginFile.size();
            while (end < text.size() && !u"\"'<> \t\n\r)?#&"_s.contains(text[end]))
                ++end;
            const QString written = text.sliced(at + pluginFile.size(), end - at - pluginFile.size());
            const std::optional<QString> address = placed(area, QUrl::fromPercentEncoding(written.toUtf8()));
            // The empty text is never stored: placed() has set m_problem, and take() refuses the
            // question for it.
            if (!address)
                return {};
            text.replace(at, end - at, *address);
            // Goes on behind the inserted address, whose length may differ from what it replaced.
            at += address->size();
        }
        return text;
    }

    // images/… for a file of the text's area, put in its place.
    std::optional<QString> placed(const TextArea& area, const QString& wanted)
    {
        // The leading slash is dropped to match the text's form: "/sub/" and "a.png" are found as
        // sub/a.png.
        const auto file = std::find_if(area.files.begin(), area.files.end(),
                                       [&](const MoodleFile& f) { return f.path.sliced(1) + f.name == wanted; });
        if (file == area.files.end()) {
            m_problem = u"画像「%1」がﾌｧｲﾙに入っていません"_s.arg(Excerpt::of(wanted, 40));
            return std::nullopt;
        }
        if (!file->decoded) {
            m_problem = u"画像「%1」の中身 (base64) が読めません"_s.arg(Excerpt::of(wanted, 40));
            return std::nullopt;
        }
        const std::optional<QString> path = MoodleFileName::quizPath(file->path, file->name);
        if (!path) {
            m_problem = u"画像のﾌｧｲﾙ名「%1」はﾌｫﾙﾀﾞに置けません"_s.arg(Excerpt::of(wanted, 40));
            return std::nullopt;
        }
        // The address comes from the path place() returned, so a renamed picture is still the one
        // shown.
        return QuizPictures::address(m_places.place(*path, file->bytes));
    }

    QuestionCollector& m_collector;
    // Copied before each conversion and put back on refusal, so it must hold all that placing a
    // picture changes.
    FilePlaces m_places;
    int m_number = 0;
    int m_categories = 0;
    int m_feedback = 0;
    QString m_where;
    // Any text here refuses the current question, even one already converted. It has to be cleared
    // before each conversion.
    QString m_problem;
    QStringList m_notes;
};

} // namespace

ImportedQuestions MoodleXmlReader::read(const QByteArray& bytes, const QuestionFormat::Occupied& occupied)
{
    QuestionCollector collector;
    QuestionTaker taker(collector, occupied);
    ExportParser parser(bytes);
    const bool isExport = parser.questions([&](const MoodleQuestion& q) { taker.take(q); });
    // Asked before isExport, because malformed XML can also stop the root from being found and
    // would then be reported as the wrong kind of file.
    if (parser.hasError()) {
        ImportedQuestions refused;
        refused.problems.append(
            {QString(), parser.errorLine(), u"XML として読めません (%1)"_s.arg(parser.errorString())});
        return refused;
    }
    if (!isExport) {
        ImportedQuestions refused;
        refused.problems.append({QString(), 0, u"Moodle XML の問題集 (<quiz>) ではありません"_s});
        return refused;
    }
    ImportedQuestions result = collector.finish();
    taker.finish(result);
    return result;
}
