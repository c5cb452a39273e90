/*
 * Holds one constant table of the files a site can consist of and turns a selection into file
 * names. all() builds the table on first use and then hands out the same list; its order is the
 * writing order, while the screen rows are numbered separately. names() walks that table and asks
 * namesOf() about each ticked entry.
 */
#include "SiteFiles.h"

#include "ScormPackage.h"

using namespace Qt::Literals::StringLiterals;

const QList<SiteFile>& SiteFiles::all()
{
    using K = SiteFile::Kind;
    static const QList<SiteFile> files{
        {{u"data.js"_s}, K::SettingsFile, u"data_js"_s, u"data.js"_s, 0, &SiteSelection::data_js, u"data.js"_s},
        {{u"end.html"_s}, K::Page, u"end_html"_s, u"end.html"_s, 5, &SiteSelection::end_html, u"end.html"_s},
        {{u"index.html"_s}, K::Page, u"index_html"_s, u"index.html"_s, 1, &SiteSelection::index_html, u"index.html"_s},
        {{u"main.html"_s}, K::Page, u"main_html"_s, u"main.html"_s, 4, &SiteSelection::main_html, u"main.html"_s},
        {{u"score.html"_s}, K::Page, u"score_html"_s, u"score.html"_s, 3, &SiteSelection::score_html, u"score.html"_s},
        {{u"Quiz.html"_s}, K::Page, u"Quiz_html"_s, u"Quiz.html"_s, 2, &SiteSelection::Quiz_html, u"Quiz.html"_s},
        {{u"offline.html"_s},
         K::OfflinePage,
         u"offline_html"_s,
         u"offline.html - 1ﾌｧｲﾙ版 (ﾃﾞｨｽｸから開けます)"_s,
         7,
         &SiteSelection::offline_html,
         u"offline.html"_s},
        {{u"ct1.gif"_s, u"ct2.gif"_s},
         K::TimerImages,
         u"Check1"_s,
         u"ct1.gif\nct2.gif"_s,
         6,
         &SiteSelection::Check1,
         u"\"ct1.gif\"又は\"ct2.gif\""_s},
        {{}, K::ScormPackage, u"scorm_zip"_s, u"SCORM ﾊﾟｯｹｰｼﾞ (.zip)"_s, 8, &SiteSelection::scorm_zip, {}},
    };
    return files;
}

QStringList SiteFiles::namesOf(const SiteFile& file, const QString& outputFolder)
{
    // The package's entry has an empty name list, so its name comes from the folder: one called
    // history gives history.zip.
    if (file.kind == SiteFile::Kind::ScormPackage)
        return {ScormPackage::fileName(outputFolder)};
    return file.names;
}

QStringList SiteFiles::names(const SiteSelection& selection, const QString& outputFolder)
{
    QStringList names;
    // One flag can add two names: the default selection has seven flags set and gives eight names.
    for (const SiteFile& file : all()) {
        if (selection.*file.ticked)
            names << namesOf(file, outputFolder);
    }
    return names;
}
