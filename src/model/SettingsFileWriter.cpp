#include "SettingsFileWriter.h"

#include "AtomicFileSaver.h"
#include "CodePage.h"
#include "CreditComment.h"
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

QString questionsLine(const QuizDocument& document)
{
    QStringList texts;
    for (int k = 1; k <= questionCount(document); ++k)
        texts.append(document.QuestionText(k));
    return u"var Qz=new Array(\""_s + texts.join(u"\",\""_s) + u"\");//----問題データ"_s;
}

// The filled choices closed up, the correct answer first. The correct answer's
// place is always written, even when a hand-edited file left it empty, so the
// array never starts with a comma.
QString choicesLine(const QuizDocument& document, int k)
{
    QString line = u"Ans["_s + QString::number(k - 1) + u"]=new Array(\""_s;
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

QString commentsLine(const QuizSettings& settings)
{
    QStringList comments;
    for (const QString& comment : settings.comment)
        comments.append(quoted(comment));
    return u"var comment=new Array("_s + comments.join(u',') +
           u");//----ランク内容(左から\u3000100%\u300090%台\u300080%台\u300070%台・・・と、なります)"_s;
}

QStringList settingsLines(const QuizSettings& s)
{
    return {
        u"var EndQ_N="_s + s.EndQ_N + u";//----最終問題数"_s,
        u""_s,
        u"var timeC="_s + s.timeC + u";//----時間制限の適用設定(0：不適用\u30001：適用)"_s,
        u"var Max_T="_s + s.Max_T + u";//----制限時間の設定(単位「秒」/ 整数のみ)"_s,
        u"var imgN=\""_s + s.imgN + u"\";//----タイマーに使用する画像のパス(残り時間)"_s,
        u"var imgN2=\""_s + s.imgN2 + u"\";//----タイマーに使用する画像のパス(消費時間)"_s,
        u""_s,
        u"var ans="_s + s.ans +
            u";//----前問題の正誤及び解答の表示(0：正誤及び正解の表示\u30001：正誤のみ表示\u30002：両非表示)"_s,
        u"var B_pass=\""_s + s.B_pass + u"\";//----戻り先のパス"_s,
        u""_s,
        u"//----コメント設定"_s,
        u"var msg=\""_s + s.msg + u"\";//----前置きコメント"_s,
        commentsLine(s),
        u"var msg2=\""_s + s.msg2 + u"\";//----後置きコメント"_s,
        u"var tM=\""_s + s.tM + u"\";//----グラフのマーク其の１(タグ有効)"_s,
        u"var fM=\""_s + s.fM + u"\";//----グラフのマーク其の２(タグ有効)"_s,
    };
}

const QStringList& judgingLines()
{
    static const QStringList lines = {
        u""_s,
        u"//++++これより正誤判定++++"_s,
        u""_s,
        u"function hantei(x){"_s,
        u"  if(parent.score.trueA+parent.score.falseA>=EndQ_N)location.href=\"end.html\";"_s,
        u"  else if(x==0)seikai();"_s,
        u"  else if(x==-1){"_s,
        u"    if(document.mainF.ansF.value==Ans[qN][0])seikai();"_s,
        u"    else huseikai();"_s,
        u"  }else{huseikai();}"_s,
        u"}"_s,
        u""_s,
        u"function seikai(){"_s,
        u"  parent.score.trueA++;"_s,
        u"  parent.score.tf=1;"_s,
        u"  parent.score.reload();"_s,
        u"}"_s,
        u""_s,
        u"function huseikai(){"_s,
        u"  parent.score.falseA++;"_s,
        u"  parent.score.tf=0;"_s,
        u"  parent.score.t_ans=Ans[qN][0];"_s,
        u"  parent.score.reload();"_s,
        u"}"_s,
        u""_s,
    };
    return lines;
}

} // namespace

SettingsFileWriter::SettingsFileWriter(const CodePage& codePage) : m_codePage(codePage) {}

QStringList SettingsFileWriter::lines(const QuizDocument& document)
{
    QStringList lines = {
        u""_s,
        u"    //                      +++++！注意！+++++"_s,
        u""_s,
        u"    //\u3000このテキストの中には、クイズの正解が解析可能な記述が含まれています。"_s,
        u"    //\u3000解答者のみなさん、ズルはしないで正解は自分で考えましょう。(by.Velkori)"_s,
        u""_s,
        u"//++++問題データ(始)++++"_s,
        u""_s,
        questionsLine(document),
        u""_s,
        u"var Ans=new Array();//----解答群データ"_s,
    };
    for (int k = 1; k <= questionCount(document); ++k)
        lines.append(choicesLine(document, k));
    lines << u""_s << u"//++++問題データ(終)++++"_s << u""_s << u"//----設定事項"_s;
    lines << settingsLines(document.QuizSettings) << judgingLines() << CreditComment::lines();
    return lines;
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
    out.reserve(utf8 ? size * 3 / 2 + 3 : size);
    // UTF-8 holds every character as it is; the code page needs escapes for some.
    if (utf8)
        out += SiteEncoding::byteOrderMark();
    for (const QString& line : all) {
        out += utf8 ? SiteEncoding::utf8(line) : m_codePage.encode(line, &UnicodeEscape::escape);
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
