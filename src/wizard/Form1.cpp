/*
 * Builds the menu and runs what its buttons start. The quiz flows pass one shared document through
 * modal steps, each starting only after the one before was accepted, and leaving a step ends the
 * flow without a message. Help and preview work apart from those flows: the help window is kept
 * and reused, and the preview server lives on in a member after its method has returned. Failures
 * are told through the prompter in the context, and the file dialogs share the context's chooser.
 */
#include "Form1.h"

#include "AppIdentity.h"
#include "CodePage.h"
#include "Controls.h"
#include "FileChooser.h"
#include "FileErrors.h"
#include "HelpFile.h"
#include "HelpWindow.h"
#include "PreviewModule.h"
#include "ProgramIcon.h"
#include "Prompter.h"
#include "QuizDocument.h"
#include "Twips.h"
#include "UrlOpener.h"
#include "WizardCancelled.h"
#include "Wizard_1.h"
#include "Wizard_2.h"
#include "Wizard_3.h"
#include "WriteSettingsFile.h"
#include "frmAbout.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The flags leave out the maximize button, in keeping with the fixed size set below.
Form1::Form1(const EditorContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_context(context), m_commonDialog(context.files)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(AppIdentity::title());
    setWindowIcon(ProgramIcon::icon());

    auto* frame = new QGroupBox(u"メニュー"_s, this);
    frame->setObjectName(u"Frame1"_s);
    auto* q_make = Controls::button(u"Q_make"_s, u"ｸｲｽﾞ作成ｳｲｻﾞｰﾄﾞ"_s, frame);
    auto* edit = Controls::button(u"edit"_s, u"設定ﾌｧｲﾙ(data.js)の設定変更"_s, frame);
    auto* preview = Controls::button(u"preview"_s, u"ｸｲｽﾞのﾌﾟﾚﾋﾞｭｰ"_s, frame);
    auto* help = Controls::button(u"Help_vew"_s, u"ﾍﾙﾌﾟを開く"_s, frame);
    auto* menu = new QVBoxLayout(frame);
    for (QPushButton* b : {q_make, edit, preview, help}) {
        b->setMinimumHeight(Twips::toPixelsY(495, this));
        menu->addWidget(b);
    }

    auto* version = Controls::button(u"version"_s, u"ﾊﾞｰｼﾞｮﾝ情報"_s, this);
    auto* ende = Controls::button(u"ende"_s, u"終了(Ende)"_s, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(version);
    bottom->addWidget(ende);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(bottom);
    // One button taller than the three-button menu, for the preview.
    setFixedSize(Twips::toPixels(QSize(4215, 3570 + 495 + 120), this));

    connect(q_make, &QPushButton::clicked, this, &Form1::newQuiz);
    connect(edit, &QPushButton::clicked, this, &Form1::editSettingsFile);
    connect(help, &QPushButton::clicked, this, &Form1::openHelp);
    connect(preview, &QPushButton::clicked, this, &Form1::preview);
    connect(version, &QPushButton::clicked, this, &Form1::showVersion);
    // Closes all the program's windows, not just the menu, so an open help window does not outlast
    // it.
    connect(ende, &QPushButton::clicked, qApp, &QApplication::closeAllWindows);
}

template <typename Step>
bool Form1::runStep()
{
    // The flag is kept for the code that reads it; the step's own result
    // says whether it was completed.
    WizardCancelled = true;
    // The step is destroyed on return, so whatever the next one needs must already be in the
    // document or elsewhere in the context.
    Step step(m_context, this);
    return step.exec() == QDialog::Accepted;
}

void Form1::newQuiz()
{
    // The document outlives each flow. Without this reset, a new quiz would still carry the path
    // and added files of the one edited before.
    m_context.document.EditPath.clear();
    m_context.document.AddedFiles.clear();
    m_context.document.Encoding = SiteEncoding::ShiftJis;
    if (!runStep<Wizard_1>() || !runStep<Wizard_2>())
        return;
    // The menu reads nothing after the last step but the folder the site
    // went into, where the next preview starts.
    WizardCancelled = true;
    // Run here instead of through runStep because the output folder has to be read from the step
    // while it still exists.
    Wizard_3 step(m_context, this);
    if (step.exec() == QDialog::Accepted)
        m_lastOutputFolder = step.outputFolder();
}

void Form1::editSettingsFile()
{
    // The document is touched only after a file is chosen, so cancelling the dialog leaves it as
    // it was.
    const std::optional<QString> opened = m_commonDialog.ShowOpen();
    if (!opened)
        return;
    // Set before the first step is built, since the steps get the document through the context and
    // the path marks this as an edit rather than a new quiz.
    m_context.document.EditPath = *opened;
    m_context.document.AddedFiles.clear();
    if (!runStep<Wizard_1>() || !runStep<Wizard_2>())
        return;
    // The target is asked for last; cancelling here writes no file, though the document keeps what
    // the steps put into it. The dialog may change the document's encoding, so it must come before
    // the write.
    const std::optional<QString> target = m_commonDialog.ShowSave(m_context.document.Encoding);
    if (!target)
        return;
    const FileWriteResult result =
        WriteSettingsFile(m_context.document, *target, m_context.prompter, m_context.codePage);
    // Any other status ends the flow without a message from here.
    if (result.status == FileWriteResult::Failed)
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), result.error));
}

void Form1::openHelp()
{
    // An empty path means the program has no help book; a path to a file that is gone is told
    // separately below, with its name.
    if (m_context.helpFile.isEmpty()) {
        m_context.prompter.tell(Prompt::notice(windowTitle(),
                                               u"ﾍﾙﾌﾟの目次を表示できません。 "
                                               u"このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。"_s,
                                               Prompt::Icon::Information));
        return;
    }
    // Made on first use and then kept. The QPointer turns null if the window is deleted, and the
    // next call makes a new one.
    if (!m_help)
        m_help = new HelpWindow(this);
    // Looked up on each call, because the path was settled when the context was made and the file
    // may have gone since.
    if (!QFileInfo::exists(m_context.helpFile)) {
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), HelpFile::notFound(m_context.helpFile)));
        return;
    }
    const QString error = m_help->open(m_context.helpFile);
    if (!error.isEmpty()) {
        m_context.prompter.tell(
            Prompt::notice(AppIdentity::title(), FileErrors::cannotRead(m_context.helpFile, error)));
        return;
    }
    // A help window already open behind others is only brought forward by the raise and activate
    // calls.
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

// Defined here, where PreviewService is a complete type; the header only declares it, and the
// unique_ptr cannot delete it there.
Form1::~Form1() = default;

void Form1::preview()
{
    // The start folder is empty until a new quiz has been finished in this run; the empty middle
    // value is the filter, which a folder dialog does not use.
    const std::optional<QString> folder =
        m_context.files.folder({u"ﾌﾟﾚﾋﾞｭｰするｸｲｽﾞのﾌｫﾙﾀﾞ"_s, QString(), m_lastOutputFolder});
    if (!folder)
        return;
    // Checked before the running preview is dropped, so a wrong choice leaves that one working.
    if (!QFileInfo(QDir(*folder).filePath(u"index.html"_s)).isFile()) {
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), u"選択されたﾌｫﾙﾀﾞにindex.htmlがありません"_s));
        return;
    }
    // A new preview takes the place of the one before.
    m_preview.reset();
    QString problem;
    std::unique_ptr<PreviewService> server = PreviewModule::serve(*folder, problem);
    // A result of 0 from start means failure. The server is still local at this point, so it is
    // destroyed on return and no preview is left.
    if (!server || server->start(0) == 0) {
        QString text = u"ﾌﾟﾚﾋﾞｭｰ用のｻｰﾊﾞｰを起動できませんでした"_s;
        if (!problem.isEmpty())
            text += u"\r\n"_s + problem;
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), text));
        return;
    }
    // The member keeps the server running while the browser loads its pages; a local one would
    // stop when this method returns.
    m_preview = std::move(server);
    const QString url = m_preview->address() + u"index.html"_s;
    if (m_context.browser.open(url))
        return;
    const QString text = u"ﾌﾞﾗｳｻﾞを起動できませんでした。\r\n次のｱﾄﾞﾚｽをﾌﾞﾗｳｻﾞで開いて下さい。\r\n\r\n"_s + url;
    // Yes stands for the copy button. The server keeps running either way, so the address can
    // still be opened by hand.
    if (m_context.prompter.ask(Prompt::actionOrOk(AppIdentity::title(), text, u"ｱﾄﾞﾚｽをｺﾋﾟｰ"_s)) == Prompt::Answer::Yes)
        QGuiApplication::clipboard()->setText(url);
}

void Form1::warnIfTheCodePageIsMissing()
{
    // An empty reason means the converter can be used.
    const QString reason = m_context.codePage.unavailableReason();
    if (!reason.isEmpty())
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), reason, Prompt::Icon::Warning));
}

void Form1::showVersion()
{
    frmAbout box(this);
    box.exec();
}
