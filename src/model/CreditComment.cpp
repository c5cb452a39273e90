#include "CreditComment.h"

#include "AppIdentity.h"

using namespace Qt::Literals::StringLiterals;

QStringList CreditComment::lines()
{
    // The gaps after "//", around "＊" and after "E-mail" and "ＨＰ" are
    // ideographic spaces; the four leading spaces are ordinary ones.
    return {
        u"    //このクイズは、以下のソフトで作成しました。"_s,
        u"    //\u3000＊\u3000「"_s + AppIdentity::title() + u' ' + AppIdentity::versionText() + u"」"_s,
        u"    //\u3000＊\u3000E-mail\u3000"_s + AppIdentity::authorMail(),
        u"    //\u3000＊\u3000ＨＰ\u3000"_s + AppIdentity::authorPage(),
    };
}
