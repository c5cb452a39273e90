/*
 * Generates quiz data of any requested size, as a filled document, CSV, GIFT or the script form of
 * a quiz. The texts depend only on the question and choice numbers, so repeated runs get identical
 * input.
 */
#include "BenchData.h"

#include "QuizDocument.h"
#include "QuizSettings.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

QString BenchData::questionText(int k)
{
    // The text holds a backslash before each quote, which lets dataJs put it between quotes
    // without further escaping.
    return u"第%1問：日本の歴史について正しいものを選びなさい（\\\"引用\\\"あり）"_s.arg(k);
}

QString BenchData::choiceText(int k, int j)
{
    // Choice 0 is the correct one. The others are numbered from 2: question 1, choice 1 reads
    // 選択肢1-2は平安時代.
    return j == 0 ? u"正解%1は奈良時代"_s.arg(k) : u"選択肢%1-%2は平安時代"_s.arg(k).arg(j + 1);
}

void BenchData::fill(QuizDocument& document, int n)
{
    document.QuestionCount = n;
    document.QuizSettings = QuizSettings::defaults();
    for (int k = 1; k <= n; ++k) {
        document.QuestionText(k) = questionText(k);
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            document.Choice(k, j) = choiceText(k, j);
    }
}

QByteArray BenchData::csv(int n)
{
    QString text = u"問題,選択肢1(正解),選択肢2,選択肢3,選択肢4,選択肢5,選択肢6,選択肢7,選択肢8,選択肢9,選択肢10\r\n"_s;
    for (int k = 1; k <= n; ++k) {
        // The field contains a comma and quotes, so it is quoted as a whole and its inner quotes
        // are doubled.
        text += u"\"第%1問：日本の歴史, \"\"引用\"\"あり\""_s.arg(k);
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            text += u',' + choiceText(k, j);
        text += u"\r\n"_s;
    }
    return text.toUtf8();
}

QByteArray BenchData::gift(int n)
{
    QString text;
    for (int k = 1; k <= n; ++k) {
        text += u"::Q%1:: 第%1問：日本の歴史について正しいものは？ {\n"_s.arg(k);
        // GIFT marks the correct answer with = and a wrong one with ~.
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            text += (j == 0 ? u"="_s : u"~"_s) + choiceText(k, j) + u'\n';
        text += u"}\n\n"_s;
    }
    return text.toUtf8();
}

QString BenchData::dataJs(int n)
{
    QStringList questions;
    QStringList answers;
    for (int k = 1; k <= n; ++k) {
        questions << u'"' + questionText(k) + u'"';
        QStringList choices;
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            choices << u'"' + choiceText(k, j) + u'"';
        // Questions count from 1 but the script's arrays from 0, so question 1 fills Ans[0].
        answers << u"Ans[%1]=new Array(%2);"_s.arg(k - 1).arg(choices.join(u','));
    }
    return u"//++++問題データ(始)++++\r\n\r\nvar Qz=new Array("_s + questions.join(u',') +
           u");//----問題データ\r\n\r\nvar Ans=new Array();//----解答群データ\r\n"_s + answers.join(u"\r\n"_s) +
           u"\r\n\r\n//++++問題データ(終)++++\r\n"_s;
}
