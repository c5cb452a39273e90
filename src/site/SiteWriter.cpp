#include "SiteWriter.h"

#include "AtomicFileSaver.h"
#include "ConfirmOverwrite.h"
#include "FileErrors.h"
#include "InputFile.h"
#include "OutputFolder.h"
#include "PageWriters.h"
#include "ProgramFiles.h"
#include "SitePages.h"
#include "WriteSettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString timerImage1 = u"ct1.gif"_s;
const QString timerImage2 = u"ct2.gif"_s;

} // namespace

SiteWriter::SiteWriter(const QuizDocument& document, Prompter& prompter, const CodePage& codePage,
                       QString programFolder)
    : m_document(document), m_prompter(prompter), m_codePage(codePage), m_programFolder(std::move(programFolder))
{}

SiteWriteReport SiteWriter::WriteSite(const SiteSelection& selection, const QString& outputFolder) const
{
    SiteWriteReport report;
    if (selection.data_js) {
        const QString path = OutputFolder::filePath(outputFolder, u"data.js"_s);
        report.add(WriteSettingsFile(m_document, path, m_prompter, m_codePage));
    }
    const std::pair<bool, SitePage> pages[] = {
        {selection.end_html, SitePages::result()},    {selection.index_html, SitePages::frameset()},
        {selection.main_html, SitePages::start()},    {selection.score_html, SitePages::score()},
        {selection.Quiz_html, SitePages::question()},
    };
    for (const auto& [ticked, page] : pages) {
        if (ticked)
            report.add(WriteSitePage(page, outputFolder, m_prompter, m_codePage));
    }
    if (selection.Check1)
        report.add(CopyTimerImages(outputFolder));
    return report;
}

QList<FileWriteResult> SiteWriter::CopyTimerImages(const QString& outputFolder) const
{
    const QString target1 = OutputFolder::filePath(outputFolder, timerImage1);
    const QString target2 = OutputFolder::filePath(outputFolder, timerImage2);
    if (!ConfirmOverwriteAny({target1, target2}, u"\"ct1.gif\"又は\"ct2.gif\""_s, m_prompter))
        return {FileWriteResult::skipped(target1), FileWriteResult::skipped(target2)};
    return {copyFile(timerImage1, outputFolder), copyFile(timerImage2, outputFolder)};
}

QString SiteWriter::programFolder()
{
    return ProgramFiles::folderHolding(timerImages());
}

QStringList SiteWriter::timerImages()
{
    return {timerImage1, timerImage2};
}

FileWriteResult SiteWriter::copyFile(const QString& fileName, const QString& outputFolder) const
{
    const QString source = QDir(m_programFolder).filePath(fileName);
    const QString target = OutputFolder::filePath(outputFolder, fileName);
    if (!QFileInfo::exists(source)) {
        // Say every place the program looked, so a broken installation can be mended.
        return FileWriteResult::failed(
            target, FileErrors::programFileNotFound(fileName, ProgramFiles::pathsLookedAt(fileName, m_programFolder)));
    }
    // An author's own image beside the program is read with the same limit
    // as every other input.
    const InputFile::Result input = InputFile::read(source);
    if (!input.ok())
        return FileWriteResult::failed(target, input.error);
    return AtomicFileSaver::save(target, input.bytes);
}
