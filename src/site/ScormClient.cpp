/*
 * Fills the client script's mastery slot with the percentage in digits, or with JavaScript's null
 * when none is given.
 */
#include "ScormClient.h"

#include "PageTemplate.h"

using namespace Qt::Literals::StringLiterals;

QStringList ScormClient::script(std::optional<int> mastery)
{
    const QString masteryValue = mastery ? QString::number(*mastery) : u"null"_s;
    return PageTemplate::named(u"scorm-client.js"_s).lines({{u"mastery"_s, masteryValue}});
}
