#include "Form1.h"

#include "AppIdentity.h"
#include "FileErrors.h"
#include "HelpWindow.h"
#include "ProgramIcon.h"
#include "Prompter.h"
#include "QuizDocument.h"
#include "Twips.h"
#include "WizardCancelled.h"
#include "Wizard_1.h"
#include "Wizard_2.h"
#include "Wizard_3.h"
#include "WriteSettingsFile.h"
#include "frmAbout.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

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
    auto* q_make = button(u"Q_make"_s, u"ｸｲｽﾞ作成ｳｲｻﾞｰﾄﾞ"_s, frame);
    auto* edit = button(u"edit"_s, u"設定ﾌｧｲﾙ(data.js)の設定変更"_s, frame);
    auto* help = button(u"Help_vew"_s, u"ﾍﾙﾌﾟを開く"_s, frame);
    auto* menu = new QVBoxLayout(frame);
    for (QPushButton* b : {q_make, edit, help}) {
        b->setMinimumHeight(Twips::toPixelsY(495, this));
        menu->addWidget(b);
    }

    auto* version = button(u"version"_s, u"ﾊﾞｰｼﾞｮﾝ情報"_s, this);
    auto* ende = button(u"ende"_s, u"終了(Ende)"_s, this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(version);
    bottom->addWidget(ende);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(bottom);
    setFixedSize(Twips::toPixels(QSize(4215, 3570), this));

    connect(q_make, &QPushButton::clicked, this, &Form1::newQuiz);
    connect(edit, &QPushButton::clicked, this, &Form1::editSettingsFile);
    connect(help, &QPushButton::clicked, this, &Form1::openHelp);
    connect(version, &QPushButton::clicked, this, &Form1::showVersion);
    connect(ende, &QPushButton::clicked, qApp, &QApplication::closeAllWindows);
}

template <typename Step>
bool Form1::runStep()
{
    WizardCancelled = true;
    Step step(m_context, this);
    step.exec();
    return !WizardCancelled;
}

void Form1::newQuiz()
{
    m_context.document.EditPath.clear();
    if (!runStep<Wizard_1>() || !runStep<Wizard_2>())
        return;
    // The menu reads nothing after the last step.
    Wizard_3 step(m_context, this);
    step.exec();
}

void Form1::editSettingsFile()
{
    const std::optional<QString> opened = m_commonDialog.ShowOpen();
    if (!opened)
        return;
    m_context.document.EditPath = *opened;
    if (!runStep<Wizard_1>() || !runStep<Wizard_2>())
        return;
    const std::optional<QString> target = m_commonDialog.ShowSave();
    if (!target)
        return;
    const FileWriteResult result =
        WriteSettingsFile(m_context.document, *target, m_context.prompter, m_context.codePage);
    if (result.status == FileWriteResult::Failed)
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), result.error));
}

void Form1::openHelp()
{
    if (m_context.helpFile.isEmpty()) {
        m_context.prompter.tell(Prompt::notice(windowTitle(),
                                               u"ﾍﾙﾌﾟの目次を表示できません。 "
                                               u"このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。"_s,
                                               Prompt::Icon::Information));
        return;
    }
    if (!m_help)
        m_help = new HelpWindow(this);
    const QString error = m_help->open(m_context.helpFile);
    if (!error.isEmpty()) {
        m_context.prompter.tell(
            Prompt::notice(AppIdentity::title(), FileErrors::cannotRead(m_context.helpFile, error)));
        return;
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void Form1::showVersion()
{
    frmAbout box(this);
    box.exec();
}
