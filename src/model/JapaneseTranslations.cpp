#include "JapaneseTranslations.h"

#include "DeferredTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Dates and numbers in Qt's dialogs follow the texts.
void useJapaneseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

// Qt's own folder on a system that has one, else the folder beside the
// program that a Windows installation carries.
bool loadQtCatalogue(QTranslator& translator)
{
    return translator.load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
           translator.load(u"qtbase_ja"_s, QCoreApplication::applicationDirPath() + u"/translations"_s);
}

} // namespace

bool JapaneseTranslations::install(QCoreApplication& app)
{
    useJapaneseLocale();
    auto* translator = new QTranslator(&app);
    if (!loadQtCatalogue(*translator)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void JapaneseTranslations::installOnFirstUse(QCoreApplication& app)
{
    useJapaneseLocale();
    QCoreApplication::installTranslator(new DeferredTranslator(&loadQtCatalogue, &app));
}
