#pragma once

#include "SitePage.h"

// The five pages of the quiz site. They are the same for every quiz: all
// questions and settings come from data.js in the browser, and the only
// values written into them are the program's title, version and addresses.
class SitePages
{
public:
    static SitePage frameset(); // index.html
    static SitePage start();    // main.html
    static SitePage score();    // score.html
    static SitePage question(); // Quiz.html
    static SitePage result();   // end.html
    // The page of that file name.
    static SitePage named(const QString& fileName);
};
