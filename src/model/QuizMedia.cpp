/*
 * Turns a quiz's texts into the files to bring along and the addresses that cannot be. of()
 * collects the texts with textsOf(), picks the base folder with folderOf() and hands both to
 * find(), which undoes the script escapes, takes the addresses out of the HTML and resolves each
 * one, first among the added files, then on disk. mayHoldAddress() is a cheap filter that spares
 * texts without a tag the unescaping and parsing. The document is only read.
 */
#include "QuizMedia.h"

#include "Excerpt.h"
#include "HtmlAddresses.h"
#include "MediaAddress.h"
#include "QuizDocument.h"
#include "ScriptStringValue.h"
#include "UnitSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

// An address is an attribute of a tag; a script escape may spell its "<".
bool QuizMedia::Text::mayHoldAddress(const QString& content)
{
    return UnitSearch::findAny(content, 0, std::array<char16_t, 2>{u'<', u'\\'}) >= 0;
}

QString QuizMedia::Text::placeName() const
{
    if (question == 0)
        return place;
    // Question 3 with choice 0 names the question's text; with choice 2 it names the second
    // choice.
    return choice == 0 ? u"%1問目の問題"_s.arg(question) : u"%1問目の選択肢%2"_s.arg(question).arg(choice);
}

QuizMedia::Text QuizMedia::Text::ofQuestion(int question, int choice, const QString& content, int line)
{
    // The values follow the declaration order of Text's members, which this initialisation depends
    // on.
    return {QString(), content, line, false, question, choice};
}

QuizMedia QuizMedia::find(const QList<Text>& texts, const QString& folder, const QMap<QString, QByteArray>& added)
{
    QuizMedia media;
    // Only files that were found go in here, so a missing file is reported again at each place
    // that refers to it.
    QSet<QString> listed;
    const QDir quiz(folder);
    for (const Text& text : texts) {
        // A bare address holds no "<" and would fail the filter, so it skips it.
        if (!text.isAddress && !Text::mayHoldAddress(text.content))
            continue;
        // The texts are held as data.js writes them; the page shows what the
        // script makes of them.
        const QString shown = ScriptStringValue::of(text.content);
        const QStringList addresses = text.isAddress ? QStringList{shown} : HtmlAddresses::in(shown);
        for (const QString& written : addresses) {
            const MediaAddress address = MediaAddress::of(written);
            if (address.kind() == MediaAddress::Kind::Outside) {
                media.problems.append(
                    {text.line, u"%1の「%2」はｸｲｽﾞのﾌｫﾙﾀﾞの外を指しているため、ｻｲﾄやﾊﾟｯｹｰｼﾞに入れられません"_s.arg(
                                    text.placeName(), Excerpt::of(written))});
                continue;
            }
            // Kinds other than these two are passed over without a problem being noted.
            if (address.kind() != MediaAddress::Kind::OwnFile || listed.contains(address.path()))
                continue;
            const QString path = quiz.filePath(address.path());
            // Looked up before the disk: an added file may not be written yet, and its bytes win
            // over a file already at the same path.
            if (const auto own = added.constFind(address.path()); own != added.cend()) {
                listed.insert(address.path());
                media.files.append({written, address.path(), path, true, *own});
                continue;
            }
            if (!QFileInfo(path).isFile()) {
                media.problems.append(
                    {text.line, u"%1の「%2」が指すﾌｧｲﾙ \"%3\" がありません"_s.arg(
                                    text.placeName(), Excerpt::of(written), QDir::toNativeSeparators(path))});
                continue;
            }
            listed.insert(address.path());
            // The bytes stay empty for a file on disk; whoever uses the entry reads them from
            // path.
            media.files.append({written, address.path(), path, false, {}});
        }
    }
    return media;
}

QuizMedia QuizMedia::of(const QuizDocument& document, const QString& outputFolder)
{
    return find(textsOf(document), folderOf(document, outputFolder), document.AddedFiles);
}

// Neither the disk nor the added files are consulted, so a path can be returned whose file does
// not exist. Each path comes once, in order of first appearance.
QStringList QuizMedia::ownFiles(const QString& content)
{
    QStringList files;
    if (!Text::mayHoldAddress(content))
        return files;
    for (const QString& written : HtmlAddresses::in(ScriptStringValue::of(content))) {
        const MediaAddress address = MediaAddress::of(written);
        if (address.kind() == MediaAddress::Kind::OwnFile && !files.contains(address.path()))
            files << address.path();
    }
    return files;
}

QList<QuizMedia::Text> QuizMedia::textsOf(const QuizDocument& document)
{
    QList<Text> texts;
    for (int k = 1; k <= document.QuestionCount; ++k) {
        if (Text::mayHoldAddress(document.QuestionText(k)))
            texts.append(Text::ofQuestion(k, 0, document.QuestionText(k)));
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j) {
            // Document choices count from 0 and named ones from 1, so the correct answer, j = 0,
            // is reported as choice 1.
            if (Text::mayHoldAddress(document.Choice(k, j)))
                texts.append(Text::ofQuestion(k, j + 1, document.Choice(k, j)));
        }
    }
    const QuizSettings& s = document.QuizSettings;
    // These go in unfiltered, as find() applies the filter itself. The pairs hold pointers so that
    // the texts are not copied into the list first.
    for (const auto& [place, value] :
         {std::pair{u"msg"_s, &s.msg}, {u"msg2"_s, &s.msg2}, {u"tM"_s, &s.tM}, {u"fM"_s, &s.fM}})
        texts.append({place, *value});
    for (int i = 0; i < QuizSettings::CommentCount; ++i)
        texts.append({u"comment[%1]"_s.arg(i), s.comment[size_t(i)]});
    // The program's own timer images come with every site it writes.
    const QuizSettings d = QuizSettings::defaults();
    if (s.imgN != d.imgN)
        texts.append({u"imgN"_s, s.imgN, 0, true});
    if (s.imgN2 != d.imgN2)
        texts.append({u"imgN2"_s, s.imgN2, 0, true});
    return texts;
}

QString QuizMedia::folderOf(const QuizDocument& document, const QString& outputFolder)
{
    // With EditPath "C:/quiz/data.js" the folder is "C:/quiz", and outputFolder is ignored.
    return document.EditPath.isEmpty() ? outputFolder : QFileInfo(document.EditPath).absolutePath();
}
