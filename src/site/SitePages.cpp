#include "SitePages.h"

#include "PageTemplate.h"

#include <algorithm>
#include <array>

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

// The five pages, by the name of their file.
enum PageIndex { Frameset, Start, Score, Question, Result };
constexpr std::array<QStringView, 5> fileNames{u"index.html", u"main.html", u"score.html", u"Quiz.html", u"end.html"};

SitePage page(PageIndex index)
{
    return page(fileNames[index].toString());
}

} // namespace

SitePage SitePages::frameset()
{
    return page(Frameset);
}

SitePage SitePages::start()
{
    return page(Start);
}

SitePage SitePages::score()
{
    return page(Score);
}

SitePage SitePages::question()
{
    return page(Question);
}

SitePage SitePages::result()
{
    return page(Result);
}

SitePage SitePages::named(const QString& fileName)
{
    // Only the page asked for is made: each costs its templates' lines.
    const auto known = std::find(fileNames.begin(), fileNames.end(), fileName);
    return known == fileNames.end() ? SitePage{} : page(known->toString());
}
