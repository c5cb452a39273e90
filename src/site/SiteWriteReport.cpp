/*
 * Keeps the result of each file and derives from the list what failed and what the author is told.
 * Results are added first and amended afterwards, as amend() only rewrites entries already there.
 * failures() filters the list anew on each call, so it reflects any amendment.
 */
#include "SiteWriteReport.h"

#include "AppIdentity.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

void SiteWriteReport::amend(const QList<FileWriteResult>& failures)
{
    for (const FileWriteResult& failure : failures) {
        for (FileWriteResult& file : m_files) {
            // A skipped or already failed entry keeps its first result, and a failure whose path
            // is not listed adds nothing.
            if (file.path == failure.path && file.status == FileWriteResult::Written)
                file = failure;
        }
    }
}

QList<FileWriteResult> SiteWriteReport::failures() const
{
    QList<FileWriteResult> failed;
    for (const FileWriteResult& file : m_files) {
        if (file.status == FileWriteResult::Failed)
            failed.append(file);
    }
    return failed;
}

Prompt SiteWriteReport::closingPrompt()
{
    return Prompt::notice(
        AppIdentity::title(),
        u"保存が終了しました。\r\n\r\n"
        u"保存したﾌｧｲﾙを確認して、その中にある「index.html」に貴方のページからリンクを貼れば全て完成です"_s);
}

Prompt SiteWriteReport::failurePrompt() const
{
    QStringList lines{u"保存できなかったﾌｧｲﾙがあります。"_s};
    // The empty string puts a blank line before each error.
    for (const FileWriteResult& file : failures())
        lines << QString() << file.error;
    return Prompt::notice(AppIdentity::title(), lines.join(u"\r\n"_s));
}
