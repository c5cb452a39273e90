/*
 * Lets the author pick an output folder and the files wanted, then writes the site there. The
 * folder list drives the choice: its pathChanged signal reaches setAddress, which puts the
 * normalized path into the address label, and outputFolder reads that label back, so the label is
 * the one place the chosen folder is kept. finish passes the folder and the ticked boxes to
 * SiteWriter, adds the PDF worksheet if asked for, and closes the step only when both have
 * succeeded. A failure is told and leaves the step open for another try.
 */
#include "Wizard_3.h"

#include "AppIdentity.h"
#include "AtomicFileSaver.h"
#include "ConfirmOverwrite.h"
#include "Controls.h"
#include "FolderList.h"
#include "OutputFolder.h"
#include "ProgramIcon.h"
#include "Prompter.h"
#include "QuizDocument.h"
#include "QuizMedia.h"
#include "ScormPackage.h"
#include "SiteFiles.h"
#include "SiteWriter.h"
#include "Twips.h"
#include "WizardCancelled.h"
#include "WorksheetPdf.h"
#include "folda_Name.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the editor keeps the folder the last site was written into.
const QString lastFolderKey = u"outputFolder/last"_s;

// The box starts out ticked; the callers then set the state their own box is to open with.
QCheckBox* checkBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(true);
    return box;
}

// One entry per file-system root, and the home folder.
QStringList driveEntries()
{
    QStringList entries;
    for (const QFileInfo& drive : QDir::drives())
        entries << QDir::toNativeSeparators(drive.absoluteFilePath());
    entries << QDir::toNativeSeparators(QDir::homePath());
    // The home folder can itself be one of the roots; it is then listed only once, at the place of
    // the root.
    entries.removeDuplicates();
    return entries;
}

} // namespace

Wizard_3::Wizard_3(const EditorContext& context, QWidget* parent)
    : StepDialog(parent, Controls::fixedDialog), m_context(context)
{
    setObjectName(u"Wizard_3"_s);
    setWindowTitle(u"ｸｲｽﾞ制作ｳｲｻﾞｰﾄﾞ(3)\u3000-保存先ﾌｫﾙﾀﾞの指定-"_s);
    setWindowIcon(ProgramIcon::icon());

    auto* instruction = new QLabel(u"ｸｲｽﾞのﾌｧｲﾙを保存したいﾌｫﾙﾀﾞを指定して下さい。"_s, this);
    instruction->setObjectName(u"Label1"_s);
    m_drives = new QComboBox(this);
    m_drives->setObjectName(u"Drive1"_s);
    m_drives->setAccessibleName(u"ﾄﾞﾗｲﾌﾞ"_s);
    m_drives->addItems(driveEntries());
    m_folders = new FolderList(u"Dir1"_s, this);
    m_folders->setAccessibleName(u"ﾌｫﾙﾀﾞ"_s);
    auto* makeFolderButton = Controls::button(u"Mk_folda"_s, u"新しいﾌｫﾙﾀﾞ"_s, this);

    auto* frame1 = new QGroupBox(u"ﾌｫﾙﾀﾞ"_s, this);
    frame1->setObjectName(u"frame1"_s);
    m_address = new QLabel(frame1);
    m_address->setObjectName(u"address"_s);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(frame1))->addWidget(m_address);

    auto* frame2 = new QGroupBox(u"保存するﾌｧｲﾙ"_s, this);
    frame2->setObjectName(u"Frame2"_s);
    auto* files = new QGridLayout(frame2);
    files->setColumnStretch(1, 1);
    // Created in screen order, so Tab goes down the boxes.
    QList<const SiteFile*> onScreen;
    // Only pointers are collected, and m_boxes keeps them as long as the dialog lives, so the
    // entries of SiteFiles::all() have to outlive it and stay where they are. Sorting the pointers
    // leaves the order of that table alone.
    for (const SiteFile& file : SiteFiles::all())
        onScreen << &file;
    std::sort(onScreen.begin(), onScreen.end(),
              [](const SiteFile* a, const SiteFile* b) { return a->screenRow < b->screenRow; });
    for (const SiteFile* file : onScreen) {
        QCheckBox* box = checkBox(file->checkBox, file->boxText, frame2);
        // ticked is a pointer to a member of SiteSelection, so a default-built selection tells how
        // each box opens. selection() uses the same member to store the answer, which ties box and
        // file together without a switch over the files.
        box->setChecked(SiteSelection().*file->ticked);
        m_boxes.append({file, box});
        // The box of the timer images shares its row with a separate label; the other boxes span
        // both columns.
        if (file->kind != SiteFile::Kind::TimerImages) {
            files->addWidget(box, file->screenRow, 0, 1, 2);
            continue;
        }
        auto* timerLabel = new QLabel(u"-  ﾀｲﾏｰ画像"_s, frame2);
        timerLabel->setObjectName(u"Label2"_s);
        files->addWidget(box, file->screenRow, 0);
        files->addWidget(timerLabel, file->screenRow, 1, Qt::AlignLeft);
    }
    // How the files are written: Shift_JIS, as always, or UTF-8 for hosts
    // that declare it.
    m_encoding = new QComboBox(frame2);
    m_encoding->setObjectName(u"encoding"_s);
    // The encoding travels as item data, not as the position in the list, so the entries can be
    // reordered without touching finish, which casts the data back.
    for (const SiteEncoding::Kind kind : {SiteEncoding::ShiftJis, SiteEncoding::Utf8})
        m_encoding->addItem(SiteEncoding::label(kind), int(kind));
    m_encoding->setCurrentIndex(m_encoding->findData(int(m_context.document.Encoding)));
    // Taken after the file boxes are in, so the rows added from here on come below them however
    // many rows the table uses.
    const int encodingRow = files->rowCount();
    files->addWidget(Controls::labelFor(m_encoding, u"文字コード"_s, frame2, u"encoding_label"_s), encodingRow, 0, 1,
                     2);
    files->addWidget(m_encoding, encodingRow + 1, 0, 1, 2);
    // For offline.html and the package: the review after the result, and a
    // time the student may not change.
    m_review = checkBox(u"review"_s, u"解答の確認を付ける"_s, frame2);
    m_review->setChecked(PlayerOptions().review);
    m_review->setToolTip(u"1ﾌｧｲﾙ版と SCORM ﾊﾟｯｹｰｼﾞで、結果のあとに全問の解答を一覧にします"_s);
    m_fixedTime = checkBox(u"fixed_time"_s, u"制限時間を変えさせない"_s, frame2);
    m_fixedTime->setChecked(PlayerOptions().fixedTime);
    m_fixedTime->setToolTip(u"1ﾌｧｲﾙ版と SCORM ﾊﾟｯｹｰｼﾞで、生徒が制限時間を 2倍 や なし にできないようにします"_s);
    m_sheet = checkBox(u"sheet_pdf"_s, u"印刷用 (PDF)"_s, frame2);
    // A new kind of file is written only when asked for.
    m_sheet->setChecked(false);
    m_sheet->setToolTip(u"<ﾌｫﾙﾀﾞ名>.pdf に、A4 の問題用紙と解答を書き出します"_s);
    files->addWidget(m_review, encodingRow + 2, 0, 1, 2);
    files->addWidget(m_fixedTime, encodingRow + 3, 0, 1, 2);
    files->addWidget(m_sheet, encodingRow + 4, 0, 1, 2);

    auto* cancel = Controls::button(u"Command2"_s, u"ｷｬﾝｾﾙ"_s, this);
    auto* finishButton = Controls::button(u"Command1"_s, u"終了"_s, this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(instruction, 0, 0, 1, 3);
    grid->addWidget(m_drives, 1, 0);
    grid->addWidget(m_folders, 2, 0, 2, 1);
    grid->addWidget(makeFolderButton, 2, 1, Qt::AlignTop);
    grid->addWidget(frame2, 1, 2, 3, 1);
    grid->addWidget(frame1, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(finishButton);
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    Controls::fixSize(this, Twips::toPixels(QSize(7110, 3915), this));

    // Must be connected before the setPath calls at the end of the constructor: the address label
    // gets its text only through this signal, and without it outputFolder would stay empty.
    connect(m_folders, &FolderList::pathChanged, this, &Wizard_3::setAddress);
    // Connected after the entries were added, because a combo box selects its first entry while
    // being filled, and that must not move the folder list.
    connect(m_drives, &QComboBox::currentTextChanged, this, [this](const QString& drive) {
        // A drive that cannot be read leaves the folder where it was.
        m_folders->setPath(QDir::fromNativeSeparators(drive));
    });
    connect(makeFolderButton, &QPushButton::clicked, this, &Wizard_3::makeFolder);
    connect(finishButton, &QPushButton::clicked, this, &Wizard_3::finish);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The folder the last site went into, where the author most likely
    // writes the next; else the current folder. One that cannot be listed
    // (a USB stick taken out) leaves the home folder, so the step never
    // starts without an output folder.
    const QString last = m_context.settings.value(lastFolderKey).toString();
    if ((last.isEmpty() || !m_folders->setPath(last)) && !m_folders->setPath(QDir::currentPath()))
        m_folders->setPath(QDir::homePath());
}

QString Wizard_3::outputFolder() const
{
    return m_address->text();
}

void Wizard_3::setAddress(const QString& folder)
{
    // Normalizing gives the path its one closing separator, which lets makeFolder append a name
    // directly.
    m_address->setText(OutputFolder::normalized(folder));
}

SiteSelection Wizard_3::selection() const
{
    // Starts from nothing ticked, so a member of the selection without a box on this form is not
    // written by accident.
    SiteSelection selection = SiteSelection::none();
    for (const auto& [file, box] : m_boxes)
        selection.*file->ticked = box->isChecked();
    return selection;
}

void Wizard_3::makeFolder()
{
    folda_Name dialog(m_context, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString folder = outputFolder() + dialog.NewFolderName();
    if (QFileInfo(folder + QDir::separator()).isDir()) {
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), u"指定されたﾌｫﾙﾀﾞは既に存在しています"_s));
        return;
    }
    const QString problem = OutputFolder::create(folder, false);
    if (!problem.isEmpty()) {
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), problem));
        return;
    }
    // Moving the list emits pathChanged, so the new folder becomes the output folder without
    // setting the label here. On the failures above the list stays where it was.
    m_folders->setPath(folder);
}

FileWriteResult Wizard_3::writeSheet() const
{
    const QString folder = outputFolder();
    // The name comes from the folder, as the tooltip of the box promises, and the same title is
    // handed to the worksheet itself.
    const QString name = ScormPackage::titleFor(folder) + u".pdf"_s;
    const QString path = OutputFolder::filePath(folder, name);
    // Asked before the PDF is made, so a refusal costs no rendering and leaves the existing file
    // as it is.
    if (!ConfirmOverwrite(path, name, m_context.prompter))
        return FileWriteResult::skipped(path);
    const WorksheetOptions options{ScormPackage::titleFor(folder), true, std::nullopt};
    return AtomicFileSaver::save(
        path, WorksheetPdf::bytes(m_context.document, options, QuizMedia::folderOf(m_context.document, folder)));
}

void Wizard_3::finish()
{
    if (outputFolder().isEmpty()) {
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), u"保存先のﾌｫﾙﾀﾞを指定して下さい"_s));
        return;
    }
    // Set before the writer is given the document, so that the site is written in the encoding
    // chosen on this form.
    m_context.document.Encoding = SiteEncoding::Kind(m_encoding->currentData().toInt());
    SiteWriter writer(m_context.document, m_context.prompter, m_context.codePage, m_context.programFolder);
    // The values go in by position: the fixed time first, then the review, the reverse of their
    // order on screen.
    writer.setPlayerOptions({m_fixedTime->isChecked(), m_review->isChecked()});
    const SiteWriteReport report = writer.WriteSite(selection(), outputFolder());
    if (!report.succeeded()) {
        // The step stays open so the author can choose another folder.
        m_context.prompter.tell(report.failurePrompt());
        return;
    }
    // The worksheet comes only after the site has been written. If it cannot be saved, the site
    // files remain, the step stays open, and pressing the button again writes the site once more.
    if (m_sheet->isChecked()) {
        if (const FileWriteResult sheet = writeSheet(); !sheet.ok()) {
            m_context.prompter.tell(Prompt::notice(AppIdentity::title(), sheet.error));
            return;
        }
    }
    // Reached only when everything asked for was written, so a folder that failed is not the one
    // offered when the step is next opened.
    m_context.settings.setValue(lastFolderKey, outputFolder());
    m_context.prompter.tell(SiteWriteReport::closingPrompt());
    WizardCancelled = false;
    accept();
}
