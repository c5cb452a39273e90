/*
 * Builds the worksheet's HTML in two steps: the quiz is first turned into a list of questions in
 * printing order, then that one list is written out as the sheet and, if asked, the answer key.
 * Sharing the list keeps the key's numbers and labels in step with the sheet. A seed drives one
 * generator through all the shuffles; without it the stored order stands.
 */
#include "WorksheetLayout.h"

#include "QuizDocument.h"
#include "ScriptStringValue.h"

#include <QList>
#include <QStringList>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString labels = u"アイウエオカキクケコ"_s;

// mulberry32: the same seed gives the same order on every system.
class SeededOrder
{
public:
    explicit SeededOrder(quint32 seed) : m_state(seed) {}

    // At least 0 and below 1, since the 32-bit result is divided by 2^32. The unsigned arithmetic
    // relies on wrapping.
    double next()
    {
        m_state += 0x6D2B79F5u;
        quint32 t = m_state;
        t = (t ^ (t >> 15)) * (t | 1u);
        t ^= t + (t ^ (t >> 7)) * (t | 61u);
        return double(t ^ (t >> 14)) / 4294967296.0;
    }

    // Every order of n as likely, as the player shuffles.
    QList<int> shuffled(int n)
    {
        QList<int> order;
        for (int i = 0; i < n; ++i)
            order << i;
        // Fisher-Yates from the end: place k swaps with one of 0 to k. With n = 4 and a first draw
        // of 0.5, place 3 swaps with int(0.5 * 4) = 2. A list of n uses n - 1 draws.
        for (int k = n - 1; k > 0; --k)
            std::swap(order[k], order[int(next() * (k + 1))]);
        return order;
    }

private:
    quint32 m_state;
};

struct SheetQuestion
{
    QString text;
    // The choices in the order printed; the correct one's place.
    QStringList choices;
    int correct = 0;
};

// The generator is taken by reference so that its state runs on from question to question. The
// sequence of draws is part of what a seed means: changing it, or the number of choices in a
// question, changes the sheets that existing seeds give.
QList<SheetQuestion> questionsOf(const QuizDocument& document, std::optional<SeededOrder>& order)
{
    QList<SheetQuestion> questions;
    for (int k = 1; k <= document.QuestionCount; ++k) {
        QStringList stored;
        // Empty choices are dropped, so places in the stored list can differ from the document's
        // j.
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j) {
            if (!document.Choice(k, j).isEmpty())
                stored << ScriptStringValue::of(document.Choice(k, j));
        }
        SheetQuestion q{ScriptStringValue::of(document.QuestionText(k)), stored, 0};
        if (order && stored.size() > 1) {
            const QList<int> shown = order->shuffled(int(stored.size()));
            q.choices.clear();
            for (const int i : shown)
                q.choices << stored[i];
            // The first stored choice is the correct one, so its new place is where 0 landed: for
            // shown = 2, 0, 1 that is place 1, labelled イ.
            q.correct = int(shown.indexOf(0));
        }
        questions << q;
    }
    // Questions are reordered last, each carrying its own choices and correct place along.
    if (order) {
        const QList<int> shown = order->shuffled(int(questions.size()));
        QList<SheetQuestion> ordered;
        for (const int i : shown)
            ordered << questions[i];
        questions = ordered;
    }
    return questions;
}

QString sheetPart(const QList<SheetQuestion>& questions)
{
    QString html;
    for (qsizetype n = 0; n < questions.size(); ++n) {
        const SheetQuestion& q = questions[n];
        // The number is filled in before the text, so a "%1" within a question's text is not taken
        // for a placeholder.
        html += u"<p class='q'><b>問%1</b>　%2</p>"_s.arg(n + 1).arg(q.text);
        // A single choice marks a written answer: the sheet prints a blank line, and the key
        // prints that choice without a label.
        if (q.choices.size() == 1) {
            html += u"<p class='a'>解答：＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿</p>"_s;
            continue;
        }
        html += u"<table class='c'>"_s;
        for (qsizetype i = 0; i < q.choices.size(); ++i)
            html += u"<tr><td>%1</td><td>%2</td></tr>"_s.arg(labels.at(i)).arg(q.choices[i]);
        html += u"</table><p class='a'>解答：（　　）</p>"_s;
    }
    return html;
}

QString keyPart(const QList<SheetQuestion>& questions)
{
    QString html = u"<h2 style='page-break-before: always'>解答</h2><table class='k'>"_s;
    for (qsizetype n = 0; n < questions.size(); ++n) {
        const SheetQuestion& q = questions[n];
        const QString right =
            q.choices.size() == 1 ? q.choices[0] : labels.at(q.correct) + u"　"_s + q.choices[q.correct];
        html += u"<tr><td><b>問%1</b></td><td>%2</td></tr>"_s.arg(n + 1).arg(right);
    }
    return html + u"</table>"_s;
}

} // namespace

QString WorksheetLayout::html(const QuizDocument& document, const WorksheetOptions& options)
{
    std::optional<SeededOrder> order;
    if (options.seed)
        order.emplace(*options.seed);
    const QList<SheetQuestion> questions = questionsOf(document, order);
    // Only the title is escaped, being plain text; question and choice texts go in as HTML.
    const QString title = (options.title.isEmpty() ? u"クイズ"_s : options.title).toHtmlEscaped();
    QString html = u"<html><head><style>"
                   u"h1{font-size:16pt} p.q{margin-top:12pt} table.c td{padding:2pt 6pt} table.k td{padding:2pt 8pt}"
                   u"</style></head><body>"_s;
    html += u"<h1>%1</h1><p>　　年　　組　　番　名前 ＿＿＿＿＿＿＿＿＿＿＿＿</p>"_s.arg(title);
    html += sheetPart(questions);
    if (options.answers)
        html += keyPart(questions);
    return html + u"</body></html>"_s;
}
