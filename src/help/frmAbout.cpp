/*
 * Builds the version box entirely in its constructor: the texts come from AppIdentity, the picture
 * from ProgramIcon, and a grid places them above the OK button.
 */
#include "frmAbout.h"

#include "AppIdentity.h"
#include "ProgramIcon.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

// CustomizeWindowHint turns off the default title bar hints, so just those listed after it are
// asked for.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmAbout"_s);
    setWindowTitle(AppIdentity::title() + u"のﾊﾞｰｼﾞｮﾝ情報"_s);
    setWindowIcon(ProgramIcon::icon());
    // The background of a scroll bar's track.
    setBackgroundRole(QPalette::Midlight);
    // Without this a child widget would not paint the background role itself.
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(u"picIcon"_s);
    icon->setPixmap(ProgramIcon::icon().pixmap(32, 32));
    auto* title = new QLabel(AppIdentity::title(), this);
    title->setObjectName(u"lblTitle"_s);
    // A changed copy of the label's own font, so the title follows the user's font: 10 points
    // become 14.
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(u"ﾊﾞｰｼﾞｮﾝ "_s + AppIdentity::versionText(), this);
    version->setObjectName(u"lblVersion"_s);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"cmdOK"_s);
    ok->setDefault(true);

    auto* grid = new QGridLayout(this);
    // The icon spans both text rows, and the button below spans both columns.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(ok, 2, 0, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    // The layout holds the box at its size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(320);

    // OK, Enter and Esc all close the box; Esc rejects through QDialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
