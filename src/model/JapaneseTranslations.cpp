#include "JapaneseTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

bool JapaneseTranslations::install(QCoreApplication& app)
{
    // Dates and numbers in Qt's dialogs follow the texts.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    // Qt's own folder on a system that has one, else the folder beside the
    // program that a Windows installation carries.
    if (!translator->load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        !translator->load(u"qtbase_ja"_s, QCoreApplication::applicationDirPath() + u"/translations"_s)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
