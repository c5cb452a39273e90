#include "SitePages.h"

#include "PageTemplate.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The question page and the result page report the answer just given in
// the same words, kept once.
SitePage page(const QString& fileName)
{
    const PageTemplate::Blocks blocks{
        {u"answer-report"_s, PageTemplate::named(u"answer-report.js"_s).lines()},
    };
    return {fileName, PageTemplate::named(fileName).lines({}, blocks)};
}

} // namespace

SitePage SitePages::frameset()
{
    return page(u"index.html"_s);
}

SitePage SitePages::start()
{
    return page(u"main.html"_s);
}

SitePage SitePages::score()
{
    return page(u"score.html"_s);
}

SitePage SitePages::question()
{
    return page(u"Quiz.html"_s);
}

SitePage SitePages::result()
{
    return page(u"end.html"_s);
}

SitePage SitePages::named(const QString& fileName)
{
    for (SitePage (*page)() : {&frameset, &start, &score, &question, &result}) {
        SitePage p = page();
        if (p.fileName == fileName)
            return p;
    }
    return {};
}
