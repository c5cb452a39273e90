// Writes a quiz site for the browser tests: make-test-site QUIZ.json OUTDIR
// QUIZ.json holds {"questions": [{"text": …, "choices": [correct, …]}, …],
// "settings": {field: value, …}} with every text as the author typed it;
// they are escaped as the editor's steps escape them, and the settings not
// named keep the settings step's defaults.
#include "CodePage.h"
#include "EscapeScriptText.h"
#include "Prompter.h"
#include "QuizDocument.h"
#include "SiteWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

class YesPrompter : public Prompter
{
public:
    Prompt::Answer ask(const Prompt&) override { return Prompt::Answer::Yes; }
};

void fillSettings(QuizSettings& s, const QJsonObject& json)
{
    auto typed = [&](const char* name, QString& field) {
        if (json.contains(QLatin1String(name)))
            field = json.value(QLatin1String(name)).toString();
    };
    auto escaped = [&](const char* name, QString& field) {
        if (json.contains(QLatin1String(name)))
            field = EscapeScriptText(json.value(QLatin1String(name)).toString());
    };
    typed("EndQ_N", s.EndQ_N);
    typed("timeC", s.timeC);
    typed("Max_T", s.Max_T);
    typed("imgN", s.imgN);
    typed("imgN2", s.imgN2);
    typed("ans", s.ans);
    typed("B_pass", s.B_pass);
    escaped("msg", s.msg);
    escaped("msg2", s.msg2);
    escaped("tM", s.tM);
    escaped("fM", s.fM);
    const QJsonArray comments = json.value(u"comment"_s).toArray();
    for (qsizetype i = 0; i < comments.size() && i < QuizSettings::CommentCount; ++i)
        s.comment[size_t(i)] = EscapeScriptText(comments[i].toString());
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
    const QJsonObject quiz = QJsonDocument::fromJson(input.readAll()).object();

    QuizDocument& document = QuizDocument::program();
    const QJsonArray questions = quiz.value(u"questions"_s).toArray();
    document.QuestionCount = qint16(questions.size());
    for (int k = 1; k <= questions.size(); ++k) {
        const QJsonObject question = questions[k - 1].toObject();
        document.QuestionText(k) = EscapeScriptText(question.value(u"text"_s).toString());
        const QJsonArray choices = question.value(u"choices"_s).toArray();
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            document.Choice(k, j) = EscapeScriptText(choices.at(j).toString());
    }
    document.QuizSettings = QuizSettings::defaults();
    fillSettings(document.QuizSettings, quiz.value(u"settings"_s).toObject());

    YesPrompter prompter;
    const std::unique_ptr<CodePage> codePage = CodePage::cp932();
    const SiteWriter writer(document, prompter, *codePage, QCoreApplication::applicationDirPath());
    const SiteWriteReport report = writer.WriteSite(SiteSelection(), args[2]);
    for (const FileWriteResult& failure : report.failures())
        std::fprintf(stderr, "%s\n", qPrintable(failure.error));
    return report.succeeded() ? 0 : 1;
}
