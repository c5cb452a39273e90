/*
 * Hands out the program's title, version and addresses, nearly all from the constants in the
 * configuration header.
 */
#include "AppIdentity.h"

#include "AppIdentityConfig.h"

using namespace Qt::Literals::StringLiterals;

QString AppIdentity::title()
{
    return u"Mondora Dided"_s;
}

int AppIdentity::versionMajor()
{
    return MONDORA_VERSION_MAJOR;
}

int AppIdentity::versionMinor()
{
    return MONDORA_VERSION_MINOR;
}

int AppIdentity::versionRevision()
{
    return MONDORA_VERSION_REVISION;
}

QString AppIdentity::versionText()
{
    // No point stands before the revision: 1, 2 and 3 give 1.23.
    return QString::number(versionMajor()) + u'.' + QString::number(versionMinor()) +
           QString::number(versionRevision());
}

QString AppIdentity::authorMail()
{
    // No length is passed, so the constant must end with a zero character.
    return QString::fromUtf16(MONDORA_AUTHOR_MAIL);
}

QString AppIdentity::authorPage()
{
    return QString::fromUtf16(MONDORA_AUTHOR_PAGE);
}

QString AppIdentity::helpFileSetting()
{
    return QString::fromUtf16(MONDORA_HELP_FILE);
}
