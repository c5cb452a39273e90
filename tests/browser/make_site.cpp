// Writes a quiz site for the browser tests: make-test-site QUIZ.json OUTDIR
// QUIZ.json holds {"questions": [{"text": …, "choices": [correct, …]}, …],
// "settings": {field: value, …}, "encoding": "utf-8", "offline": true} with
// every text as the author typed it;
// they are escaped as the editor's steps escape them, and the settings not
// named keep the settings step's defaults.
#include "CodePage.h"
#include "Prompter.h"
#include "QuizDocument.h"
#include "QuizStore.h"
#include "SiteWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// No one sits in front of this tool, so whatever the writer asks is answered with Yes.
class YesPrompter : public Prompter
{
public:
    Prompt::Answer ask(const Prompt&) override { return Prompt::Answer::Yes; }
};

// Overwrites only the fields that the JSON names, so s must already hold the defaults. Values have
// to be JSON strings: toString() gives an empty text for a number, so "Max_T": 20 would blank the
// field where "Max_T": "20" sets it.
void fillSettings(QuizSettings& s, const QJsonObject& json)
{
    auto typed = [&](const char* name, QString& field) {
        if (json.contains(QLatin1String(name)))
            field = json.value(QLatin1String(name)).toString();
    };
    typed("EndQ_N", s.EndQ_N);
    typed("timeC", s.timeC);
    typed("Max_T", s.Max_T);
    typed("imgN", s.imgN);
    typed("imgN2", s.imgN2);
    typed("ans", s.ans);
    typed("B_pass", s.B_pass);
    typed("msg", s.msg);
    typed("msg2", s.msg2);
    typed("tM", s.tM);
    typed("fM", s.fM);
    // Comments are replaced from the first one on. A list of three changes three and keeps the
    // defaults of the others, and entries past CommentCount are ignored.
    const QJsonArray comments = json.value(u"comment"_s).toArray();
    for (qsizetype i = 0; i < comments.size() && i < QuizSettings::CommentCount; ++i)
        s.comment[size_t(i)] = comments[i].toString();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make-test-site QUIZ.json OUTDIR\n");
        return 2;
    }
    QFile input(args[1]);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    // Input that is not a JSON object ends up as an empty one here, and so as a quiz without
    // questions and settings.
    const QJsonObject quiz = QJsonDocument::fromJson(input.readAll()).object();

    QuizDocument& document = QuizDocument::program();
    const QJsonArray questions = quiz.value(u"questions"_s).toArray();
    QList<ImportedQuestion> typed;
    // k counts from 1 because it is also handed on as the question's number, so the entry at index
    // 0 becomes question 1.
    for (int k = 1; k <= questions.size(); ++k) {
        const QJsonObject question = questions[k - 1].toObject();
        QStringList choices;
        for (const QJsonValue& choice : question.value(u"choices"_s).toArray())
            choices << choice.toString();
        typed.append({question.value(u"text"_s).toString(), choices, k});
    }
    // Stored as the editor's steps store them, by the same rules.
    if (const QString problem = QuizStore::problem(typed, QuizStore::Source::File); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    // Reached only when QuizStore::problem() had nothing to say; with a problem the tool has
    // already ended with code 1 and written nothing.
    QuizStore::store(document, typed);
    // The order matters: defaults first, then the texts from the JSON over them, and only then
    // storedSettings(), which turns the typed texts into their stored form. Fields set after that
    // step would go into the site unescaped.
    QuizSettings fields = QuizSettings::defaults();
    fillSettings(fields, quiz.value(u"settings"_s).toObject());
    document.QuizSettings = QuizStore::storedSettings(fields);
    // Only the exact text utf-8 changes the encoding; any other value, or none, leaves the
    // document's own.
    if (quiz.value(u"encoding"_s).toString() == u"utf-8"_s)
        document.Encoding = SiteEncoding::Utf8;
    SiteSelection selection;
    // A key that is absent reads as false, so the extra outputs are written only when the JSON
    // asks for them.
    selection.offline_html = quiz.value(u"offline"_s).toBool();
    selection.scorm_zip = quiz.value(u"scorm"_s).toBool();

    YesPrompter prompter;
    const std::unique_ptr<CodePage> codePage = CodePage::cp932();
    const SiteWriter writer(document, prompter, *codePage, QCoreApplication::applicationDirPath());
    const SiteWriteReport report = writer.WriteSite(selection, args[2]);
    // Each file that could not be written gets its own line, and one failure is enough for exit
    // code 1.
    for (const FileWriteResult& failure : report.failures())
        std::fprintf(stderr, "%s\n", qPrintable(failure.error));
    return report.succeeded() ? 0 : 1;
}
