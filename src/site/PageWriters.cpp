/*
 * Writes the site's pages one at a time into the output folder. WriteSitePage does the work: it
 * builds the path, asks about overwriting, encodes the lines and saves them. The other functions
 * only choose the page and leave the encoding at its Shift_JIS default.
 */
#include "PageWriters.h"

#include "AtomicFileSaver.h"
#include "CodePage.h"
#include "ConfirmOverwrite.h"
#include "OutputFolder.h"
#include "SitePages.h"

using namespace Qt::Literals::StringLiterals;

FileWriteResult WriteSitePage(const SitePage& page, const QString& outputFolder, Prompter& prompter,
                              const CodePage& codePage, SiteEncoding::Kind encoding)
{
    const QString path = OutputFolder::filePath(outputFolder, page.fileName);
    // Asking comes before encoding and saving, so a refusal leaves the existing file untouched and
    // still reports its path.
    if (!ConfirmOverwrite(path, page.fileName, prompter))
        return FileWriteResult::skipped(path);
    // join puts CR LF only between lines, so the last line gets its own: "a" and "b" become "a",
    // CR LF, "b", CR LF.
    const QByteArray bytes = SiteEncoding::encode(page.lines.join(u"\r\n"_s) + u"\r\n"_s, encoding, codePage);
    return AtomicFileSaver::save(path, bytes);
}

FileWriteResult WriteFramesetPage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage)
{
    return WriteSitePage(SitePages::frameset(), outputFolder, prompter, codePage);
}

FileWriteResult WriteStartPage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage)
{
    return WriteSitePage(SitePages::start(), outputFolder, prompter, codePage);
}

FileWriteResult WriteScorePage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage)
{
    return WriteSitePage(SitePages::score(), outputFolder, prompter, codePage);
}

FileWriteResult WriteQuestionPage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage)
{
    return WriteSitePage(SitePages::question(), outputFolder, prompter, codePage);
}

FileWriteResult WriteResultPage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage)
{
    return WriteSitePage(SitePages::result(), outputFolder, prompter, codePage);
}
