/*
 * Moves questions between the quiz's list and files or the clipboard. Both ways in end in taken,
 * which checks the room, asks about faulty questions and only then adds pictures to the document.
 * The questions themselves are returned for the caller to add, and an empty list means nothing is
 * to be added. Reading and writing share the last folder used.
 */
#include "QuestionBankTransfer.h"

#include "AppIdentity.h"
#include "FileChooser.h"
#include "ProblemReport.h"
#include "Prompter.h"
#include "QuestionFile.h"
#include "QuestionFormats.h"
#include "QuizDocument.h"
#include "QuizMedia.h"
#include "QuizPictures.h"
#include "QuizStore.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

void QuestionBankTransfer::tell(const QString& text)
{
    m_context.prompter.tell(Prompt::notice(AppIdentity::title(), text));
}

QString QuestionBankTransfer::startFolder() const
{
    // The last folder used comes first, then that of the data.js being edited, then the home
    // folder.
    if (!m_lastFolder.isEmpty())
        return m_lastFolder;
    if (!m_context.document.EditPath.isEmpty())
        return QFileInfo(m_context.document.EditPath).absolutePath();
    return QDir::homePath();
}

// inList is the number of questions already in the list, needed for the limit check in taken.
QList<ImportedQuestion> QuestionBankTransfer::chooseAndRead(qsizetype inList)
{
    const std::optional<QString> path =
        m_context.files.openFile({u"問題を追加するﾌｧｲﾙを開く"_s, QuestionFormats::openFilter(), startFolder()});
    if (!path)
        return {};
    // Remembered before reading, so a file that turns out to be unusable still sets where the next
    // dialog starts.
    m_lastFolder = QFileInfo(*path).absolutePath();
    return read(*path, inList);
}

QList<ImportedQuestion> QuestionBankTransfer::read(const QString& path, qsizetype inList)
{
    // A bank's picture takes a name of its own when the quiz has another
    // file by its name.
    const QuizDocument& document = m_context.document;
    const ImportedQuestions imported = QuestionFile::read(
        path, nullptr,
        {m_context.codePage, QuestionFormat::Header::Detect,
         [&](const QString& file, const QByteArray& bytes) { return QuizPictures::occupied(document, file, bytes); }});
    return taken(imported, u"「%1」"_s.arg(QDir::toNativeSeparators(path)), inList);
}

QList<ImportedQuestion> QuestionBankTransfer::fromClipboard(const QString& text, qsizetype inList)
{
    // Blank text is answered here with a hint on what to copy, instead of being parsed and
    // reported as faulty.
    if (text.trimmed().isEmpty()) {
        tell(u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞに問題がありません。表計算ｿﾌﾄで問題の行をｺﾋﾟｰして下さい"_s);
        return {};
    }
    return taken(QuestionFile::fromClipboard(text), u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"_s, inList);
}

// The limit first: when the list cannot take the file's questions, the
// author is not asked which of them to take.
QList<ImportedQuestion> QuestionBankTransfer::taken(const ImportedQuestions& imported, const QString& source,
                                                    qsizetype inList)
{
    // Normally only the usable questions count: with 10 found and 7 usable, 7 are added. When the
    // number found is itself over the capacity, that number is used, so the file is refused whole
    // and the message gives its real size.
    const qsizetype adding =
        imported.found > QuizDocument::QuestionCapacity ? imported.found : imported.questions.size();
    // Filling the list exactly to the capacity is allowed.
    if (inList + adding > QuizDocument::QuestionCapacity) {
        tell(QuizStore::tooManyQuestions() +
             u"\r\n\r\n一覧に%1問あり、%2の%3問を加えると%4問になります"_s.arg(inList).arg(source).arg(adding).arg(
                 inList + adding));
        return {};
    }
    // With problems and no usable question there is nothing to offer, so the author is only told;
    // otherwise the usable ones may be taken alone.
    if (!imported.ok()) {
        const QString problems = ProblemReport::forMessage(imported.problems);
        if (imported.questions.isEmpty()) {
            tell(source + u"から問題を追加できません。\r\n\r\n"_s + problems);
            return {};
        }
        const QString text = source + u"に追加できない問題があります。\r\n\r\n"_s + problems +
                             u"\r\n\r\n問題のない%1問だけを追加できます。"_s.arg(imported.questions.size());
        // Declining returns before any picture has been stored in the document.
        if (!m_context.prompter.confirm(
                Prompt::actionOrCancel(AppIdentity::title(), text, u"問題のない問題だけ追加"_s)))
            return {};
    }
    // The pictures go with the quiz until its site is written.
    for (const BankFile& file : imported.files)
        m_context.document.AddedFiles.insert(file.path, file.bytes);
    // Notes do not hold anything back; they are shown once the questions are accepted.
    if (!imported.notes.isEmpty())
        tell(source + u"の%1問を追加しました。\r\n\r\n"_s.arg(imported.questions.size()) +
             imported.notes.join(u"\r\n"_s));
    return imported.questions;
}

void QuestionBankTransfer::chooseAndWrite(const QList<ImportedQuestion>& questions)
{
    if (questions.isEmpty())
        return tell(u"書き出す問題がありません"_s);
    // Proposes a file name inside the start folder.
    const std::optional<QString> path = m_context.files.saveFile(
        {u"問題をﾌｧｲﾙに書き出す"_s, QuestionFormats::saveFilter(), startFolder() + u"/問題.xlsx"_s});
    if (!path)
        return;
    m_lastFolder = QFileInfo(*path).absolutePath();
    // The ending of the name picks the format. This comes before the overwrite question, so the
    // author is not asked to replace a file that could not be written anyway.
    const QuestionFormat* format = QuestionFormats::forPath(*path);
    if (!format) {
        return tell(
            u"ﾌｧｲﾙの種類が分かりません。名前の終わりを %1 のどれかにして下さい"_s.arg(QuestionFormats::names(u", "_s)));
    }
    const QString shown = QDir::toNativeSeparators(*path);
    // Asked here because the save dialog has its own overwrite question turned off.
    if (QFileInfo::exists(*path) &&
        !m_context.prompter.confirm(
            Prompt::yesNo(AppIdentity::title(), u"「%1」は既にあります。\r\n\r\n上書きしますか？"_s.arg(shown))))
        return;
    // Moodle XML carries the pictures the questions show.
    const QString quizFolder = QuizMedia::folderOf(m_context.document, {});
    // An empty quiz folder is passed on with an empty name, since a QDir on an empty path would
    // mean the current folder.
    const QList<Problem> problems = QuestionFile::write(
        *path, *format, questions,
        {quizFolder, quizFolder.isEmpty() ? QString() : QDir(quizFolder).dirName(), m_context.document.AddedFiles});
    // Success is told only when the write reports no problem at all.
    if (!problems.isEmpty())
        return tell(u"「%1」に書き出せませんでした。\r\n\r\n"_s.arg(shown) + ProblemReport::forMessage(problems));
    tell(u"%1問を「%2」に書き出しました"_s.arg(questions.size()).arg(shown));
}
