/*
 * Writes the ticked files of a quiz site and gathers a result for each. WriteSite() first makes
 * sure the quiz's pictures and sounds can be found, then sends each ticked entry through write(),
 * copies the media and finishes the save batch. The one-file quiz and the package carry their
 * media inside, so they read it themselves through readMedia(). Each writer asks before it
 * replaces a file, and a No becomes a skipped result rather than a failure.
 */
#include "SiteWriter.h"

#include "AtomicFileSaver.h"
#include "AtomicSaveBatch.h"
#include "ConfirmOverwrite.h"
#include "EmbeddedMedia.h"
#include "FileErrors.h"
#include "InputFile.h"
#include "OfflinePage.h"
#include "OutputFolder.h"
#include "PageWriters.h"
#include "ProgramFiles.h"
#include "QuizDocument.h"
#include "QuizMedia.h"
#include "SiteFiles.h"
#include "SitePages.h"
#include "WriteSettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const SiteFile& timerImageFile()
{
    for (const SiteFile& file : SiteFiles::all()) {
        if (file.kind == SiteFile::Kind::TimerImages)
            return file;
    }
    // Holds only while the table of site files has an entry of the timer image kind; without one,
    // reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

// The document, prompter and code page are kept by reference and must outlive the writer; the
// folder is its own copy.
SiteWriter::SiteWriter(const QuizDocument& document, Prompter& prompter, const CodePage& codePage,
                       QString programFolder)
    : m_document(document), m_prompter(prompter), m_codePage(codePage), m_programFolder(std::move(programFolder))
{}

SiteWriteReport SiteWriter::WriteSite(const SiteSelection& selection, const QString& outputFolder) const
{
    SiteWriteReport report;
    // A site whose pages would show a picture that is not there is not
    // written at all.
    const bool pages = std::any_of(SiteFiles::all().begin(), SiteFiles::all().end(), [&](const SiteFile& file) {
        return selection.*file.ticked &&
               (file.kind == SiteFile::Kind::Page || file.kind == SiteFile::Kind::SettingsFile);
    });
    // Media is looked up only when a page or data.js is ticked. With just the one-file quiz or the
    // package ticked it stays empty, nothing is copied beside them, and their own readMedia() call
    // reports what is missing.
    const QuizMedia media = pages ? QuizMedia::of(m_document, outputFolder) : QuizMedia{};
    if (!media.problems.isEmpty()) {
        QStringList problems;
        for (const LineNote& problem : media.problems)
            problems << problem.text;
        // The whole run becomes a single failed entry under the folder's path, with one line for
        // each problem, and no overwrite question has been asked yet.
        report.add({FileWriteResult::failed(OutputFolder::normalized(outputFolder), problems.join(u"\r\n"_s))});
        return report;
    }
    // Every file is written before any replaces the one it stands for.
    AtomicSaveBatch batch;
    for (const SiteFile& file : SiteFiles::all()) {
        if (selection.*file.ticked)
            report.add(write(file, outputFolder));
    }
    report.add(CopyMedia(media, outputFolder));
    // Files are put in place here, so one already reported as written can still fail; amend()
    // turns its entry into a failure. This has to follow CopyMedia(), whose saves belong to the
    // same batch.
    report.amend(batch.finish());
    return report;
}

QList<FileWriteResult> SiteWriter::CopyMedia(const QuizMedia& media, const QString& outputFolder) const
{
    QStringList targets;
    QList<const QuizMedia::File*> copied;
    for (const QuizMedia::File& file : media.files) {
        // The canonical path of a target that does not exist is empty, so it differs from that of
        // an existing source and the file is copied. When both lead to the same file, even through
        // a link, it is left out and never copied onto itself.
        const QString target = OutputFolder::filePath(outputFolder, QDir::toNativeSeparators(file.relativePath));
        // A site written beside its data.js has its files already, and one
        // written again the pictures added since.
        if (file.added ? InputFile::holds(target, file.bytes)
                       : QFileInfo(target).canonicalFilePath() == QFileInfo(file.path).canonicalFilePath())
            continue;
        targets << target;
        // The two lists grow together, so targets[i] and copied[i] speak of the same file. The
        // pointers lead into media.files, which does not change during the call.
        copied << &file;
    }
    QList<FileWriteResult> results;
    if (targets.isEmpty())
        return results;
    // The question names the first few, as the author wrote them.
    QStringList names;
    // Two files a.png and b.png give "a.png"又は"b.png"; with five, the first three are named and など
    // stands for the other two.
    for (qsizetype i = 0; i < std::min<qsizetype>(copied.size(), 3); ++i)
        names << u'"' + copied[i]->written + u'"';
    const QString quoted = names.join(u"又は"_s) + (copied.size() > 3 ? u"など"_s : QString());
    if (!ConfirmOverwriteAny(targets, quoted, m_prompter)) {
        for (const QString& target : targets)
            results << FileWriteResult::skipped(target);
        return results;
    }
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString folder = QFileInfo(targets[i]).absolutePath();
        // A folder that cannot be made fails only the file meant for it; the loop goes on with the
        // rest.
        if (const QString problem = OutputFolder::create(folder, true); !problem.isEmpty()) {
            results << FileWriteResult::failed(targets[i], problem);
            continue;
        }
        // Added files already have their bytes in memory, while the others are read only now,
        // after the question was answered.
        const InputFile::Result input =
            copied[i]->added ? InputFile::Result{copied[i]->bytes, {}} : InputFile::read(copied[i]->path);
        results << (input.ok() ? AtomicFileSaver::save(targets[i], input.bytes)
                               : FileWriteResult::failed(targets[i], input.error));
    }
    return results;
}

QList<FileWriteResult> SiteWriter::write(const SiteFile& file, const QString& outputFolder) const
{
    // first() needs a name in the list, which the settings, page and one-file entries have. The
    // package's list is empty, so its path is built from the output folder instead.
    switch (file.kind) {
    case SiteFile::Kind::SettingsFile:
        return {WriteSettingsFile(m_document, OutputFolder::filePath(outputFolder, file.names.first()), m_prompter,
                                  m_codePage)};
    case SiteFile::Kind::Page:
        return {WriteSitePage(SitePages::named(file.names.first()), outputFolder, m_prompter, m_codePage,
                              m_document.Encoding)};
    case SiteFile::Kind::OfflinePage:
        return {WriteOfflinePage(OutputFolder::filePath(outputFolder, file.names.first()))};
    case SiteFile::Kind::TimerImages:
        return CopyTimerImages(outputFolder);
    case SiteFile::Kind::ScormPackage:
        // Without a mastery value a finished run counts as completed. The output folder is passed
        // on as the place to look for media.
        return {WriteScormPackage(OutputFolder::filePath(outputFolder, ScormPackage::fileName(outputFolder)),
                                  {ScormPackage::titleFor(outputFolder), std::nullopt, m_player}, outputFolder)};
    }
    return {};
}

QList<FileWriteResult> SiteWriter::CopyTimerImages(const QString& outputFolder) const
{
    const SiteFile& images = timerImageFile();
    QStringList targets;
    for (const QString& name : images.names)
        targets << OutputFolder::filePath(outputFolder, name);
    QList<FileWriteResult> results;
    // One answer covers both images, so a No reports two skipped files.
    if (!ConfirmOverwriteAny(targets, images.overwriteSubject, m_prompter)) {
        for (const QString& target : targets)
            results << FileWriteResult::skipped(target);
        return results;
    }
    for (const QString& name : images.names)
        results << copyFile(name, outputFolder);
    return results;
}

QString SiteWriter::programFolder()
{
    return ProgramFiles::folderHolding(timerImages());
}

QStringList SiteWriter::timerImages()
{
    return timerImageFile().names;
}

FileWriteResult SiteWriter::WriteOfflinePage(const QString& path) const
{
    // The page carries every file its quiz shows, or is not written.
    QList<std::pair<QString, QByteArray>> media;
    // Media is read before the overwrite question, so the author is not asked about a page that
    // cannot be made anyway.
    if (const InputFile::Result input = readMedia(QFileInfo(path).absolutePath(), media); !input.ok())
        return FileWriteResult::failed(path, input.error);
    if (!ConfirmOverwrite(path, QFileInfo(path).fileName(), m_prompter))
        return FileWriteResult::skipped(path);
    QList<std::pair<QString, QByteArray>> images;
    if (const InputFile::Result input = readTimerImages(images); !input.ok())
        return FileWriteResult::failed(path, input.error);
    // The page is named after the quiz's folder, as its package would be.
    const QString title = ScormPackage::titleFor(QuizMedia::folderOf(m_document, QFileInfo(path).absolutePath()));
    // A quiz without media goes into the page as it is; otherwise the page is made from the
    // document that EmbeddedMedia derives from it.
    if (media.isEmpty())
        return AtomicFileSaver::save(path, OfflinePage::bytes(m_document, images, {}, title, m_player));
    return AtomicFileSaver::save(
        path, OfflinePage::bytes(*EmbeddedMedia::into(m_document, media), images, {}, title, m_player));
}

FileWriteResult SiteWriter::WriteScormPackage(const QString& path, const ScormOptions& options,
                                              const QString& outputFolder) const
{
    // A package without a picture its questions show is not written at all.
    QList<std::pair<QString, QByteArray>> media;
    // With no output folder given, media is looked up from the folder the package goes into.
    if (const InputFile::Result input =
            readMedia(outputFolder.isEmpty() ? QFileInfo(path).absolutePath() : outputFolder, media);
        !input.ok())
        return FileWriteResult::failed(path, input.error);
    if (!ConfirmOverwrite(path, QFileInfo(path).fileName(), m_prompter))
        return FileWriteResult::skipped(path);
    QList<std::pair<QString, QByteArray>> images;
    if (const InputFile::Result input = readTimerImages(images); !input.ok())
        return FileWriteResult::failed(path, input.error);
    // The archive is complete in memory before anything is saved, so a zip failure leaves an
    // existing package as it was.
    const ZipModule::Result zip = ScormPackage::zip(m_document, images, options, media);
    if (!zip.ok())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, zip.error));
    return AtomicFileSaver::save(path, zip.bytes);
}

InputFile::Result SiteWriter::readMedia(const QString& outputFolder, QList<std::pair<QString, QByteArray>>& media) const
{
    const QuizMedia found = QuizMedia::of(m_document, outputFolder);
    // Problems found in the lookup are reported together, one to a line, before any file is read.
    // After that, the first file that cannot be read ends the loop; media may then hold earlier
    // files, and both callers return without using it.
    if (!found.problems.isEmpty()) {
        InputFile::Result refused;
        for (const LineNote& problem : found.problems)
            refused.error += (refused.error.isEmpty() ? QString() : u"\r\n"_s) + problem.text;
        return refused;
    }
    for (const QuizMedia::File& file : found.files) {
        InputFile::Result input = file.added ? InputFile::Result{file.bytes, {}} : InputFile::read(file.path);
        if (!input.ok())
            return input;
        media.append({file.relativePath, std::move(input.bytes)});
    }
    return {};
}

InputFile::Result SiteWriter::readTimerImages(QList<std::pair<QString, QByteArray>>& images) const
{
    // Images are appended in the table's order, ct1.gif before ct2.gif, each under its bare file
    // name.
    for (const QString& name : timerImages()) {
        InputFile::Result input = readProgramFile(name);
        if (!input.ok())
            return input;
        images.append({name, std::move(input.bytes)});
    }
    return {};
}

InputFile::Result SiteWriter::readProgramFile(const QString& fileName) const
{
    const QString source = QDir(m_programFolder).filePath(fileName);
    // A missing file is caught before the read so that its error can list the places searched;
    // other read errors come from InputFile.
    if (!QFileInfo::exists(source)) {
        // Say every place the program looked, so a broken installation can be mended.
        return {{}, FileErrors::programFileNotFound(fileName, ProgramFiles::pathsLookedAt(fileName, m_programFolder))};
    }
    // An author's own image beside the program is read with the same limit
    // as every other input.
    return InputFile::read(source);
}

FileWriteResult SiteWriter::copyFile(const QString& fileName, const QString& outputFolder) const
{
    // The target path is worked out first because a failed read is also reported under the file
    // that was to be written.
    const QString target = OutputFolder::filePath(outputFolder, fileName);
    const InputFile::Result input = readProgramFile(fileName);
    if (!input.ok())
        return FileWriteResult::failed(target, input.error);
    return AtomicFileSaver::save(target, input.bytes);
}
