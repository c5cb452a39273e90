/*
 * Keeps one list of format objects and answers every lookup, name list and dialog filter by
 * walking it. The list's order shows outside: it is the order of the names and dialog entries, and
 * the first match wins in a lookup. The objects live until the program ends, so callers keep the
 * pointers without owning them.
 */
#include "QuestionFormats.h"

#include "AikenFormat.h"
#include "CsvFormat.h"
#include "ExcelFormat.h"
#include "GiftFormat.h"
#include "MoodleXmlFormat.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// The endings csv and txt, for example, become "*.csv *.txt".
QString patterns(const QStringList& extensions)
{
    QStringList p;
    for (const QString& extension : extensions)
        p << u"*."_s + extension;
    return p.join(u' ');
}

// "description (*.a *.b)", for a dialog's list of types.
QString entry(const QuestionFormat& format, const QStringList& extensions)
{
    return format.description() + u" ("_s + patterns(extensions) + u')';
}

} // namespace

// The objects are made on the first call and shared from then on. A new format has to be added to
// this list to be found by name or path and to appear in the dialogs.
const QList<const QuestionFormat*>& QuestionFormats::all()
{
    static const CsvFormat csv(CsvFormat::Separator::Comma);
    static const CsvFormat tsv(CsvFormat::Separator::Tab);
    static const ExcelFormat xlsx;
    static const GiftFormat gift;
    static const AikenFormat aiken;
    static const MoodleXmlFormat moodleXml;
    static const QList<const QuestionFormat*> formats{&csv, &tsv, &xlsx, &gift, &aiken, &moodleXml};
    return formats;
}

const QuestionFormat* QuestionFormats::named(const QString& name)
{
    // Case is ignored, so GIFT finds gift; an unknown name gives null.
    for (const QuestionFormat* format : all()) {
        if (format->name().compare(name, Qt::CaseInsensitive) == 0)
            return format;
    }
    return nullptr;
}

const QuestionFormat* QuestionFormats::forPath(const QString& path)
{
    const QString fileName = path.section(u'/', -1);
    // Without a dot, section would return the whole name, and a file called just "csv" would pass
    // for a CSV file.
    if (!fileName.contains(u'.'))
        return nullptr;
    const QString ending = fileName.section(u'.', -1);
    for (const QuestionFormat* format : all()) {
        if (format->extensions().contains(ending, Qt::CaseInsensitive))
            return format;
    }
    return nullptr;
}

QString QuestionFormats::names(const QString& separator)
{
    return nameList().join(separator);
}

QStringList QuestionFormats::nameList()
{
    QStringList n;
    for (const QuestionFormat* format : all())
        n << format->name();
    return n;
}

QString QuestionFormats::filterOf(const QuestionFormat& format)
{
    return entry(format, format.extensions());
}

QString QuestionFormats::openFilter()
{
    // The first entry joins the patterns of all formats with spaces; ";;" is what Qt's file
    // dialogs expect between entries.
    QStringList every;
    QStringList filters;
    for (const QuestionFormat* format : all()) {
        every << patterns(format->extensions());
        filters << filterOf(*format);
    }
    return u"表・Excel・GIFT の問題ﾌｧｲﾙ ("_s + every.join(u' ') + u");;"_s + filters.join(u";;"_s);
}

QString QuestionFormats::saveFilter()
{
    QStringList filters;
    // Only what each format writes: a save gets the first of those.
    for (const QuestionFormat* format : all())
        filters << entry(*format, format->writtenExtensions());
    return filters.join(u";;"_s);
}
