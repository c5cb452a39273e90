/*
 * Asks for a folder name in a one-line dialog and keeps it for the caller once it has passed the
 * check. accept replaces the dialog's own, so OK and Enter both go through the check, and
 * NewFolderName is meaningful only after the dialog was accepted.
 */
#include "folda_Name.h"

#include "AppIdentity.h"
#include "Controls.h"
#include "ProgramIcon.h"
#include "Prompter.h"
#include "Twips.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {
// Also shown in the refusal, so the message names exactly the characters tested.
const QString forbiddenInNames = u"\\/?<>*|:\""_s;
}

folda_Name::folda_Name(const EditorContext& context, QWidget* parent)
    : QDialog(parent, Controls::fixedDialog), m_context(context)
{
    setObjectName(u"folda_Name"_s);
    setWindowTitle(u"ﾌｫﾙﾀﾞ名"_s);
    setWindowIcon(ProgramIcon::icon());
    m_text = new QLineEdit(u"new_kmo"_s, this);
    m_text->setObjectName(u"Text1"_s);
    m_text->setAccessibleName(u"ﾌｫﾙﾀﾞ名"_s);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"Command1"_s);
    ok->setDefault(true);
    auto* cancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    cancel->setObjectName(u"Command2"_s);
    // Otherwise this button would become the default whenever it had the focus, and Enter would
    // cancel.
    cancel->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    // The height comes from sizeHint, so this has to follow the filling of the layout.
    Controls::fixSize(this, QSize(Twips::toPixelsX(5790, this), sizeHint().height()));
    connect(ok, &QPushButton::clicked, this, &folda_Name::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void folda_Name::accept()
{
    const QString name = m_text->text();
    if (std::any_of(forbiddenInNames.begin(), forbiddenInNames.end(), [&](QChar c) { return name.contains(c); })) {
        m_context.prompter.tell(Prompt::notice(
            AppIdentity::title(), u"ﾌｫﾙﾀﾞ名に使用できない文字を使用しています\r\n\r\n"_s + forbiddenInNames));
        // Returning without QDialog::accept keeps the dialog open for a correction and leaves
        // m_name unchanged.
        return;
    }
    m_name = name;
    QDialog::accept();
}
