#include "QuestionFormats.h"

#include "CsvFormat.h"
#include "ExcelFormat.h"
#include "GiftFormat.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

QString patterns(const QuestionFormat& format)
{
    QStringList p;
    for (const QString& extension : format.extensions())
        p << u"*."_s + extension;
    return p.join(u' ');
}

} // namespace

const QList<const QuestionFormat*>& QuestionFormats::all()
{
    static const CsvFormat csv(CsvFormat::Separator::Comma);
    static const CsvFormat tsv(CsvFormat::Separator::Tab);
    static const ExcelFormat xlsx;
    static const GiftFormat gift;
    static const QList<const QuestionFormat*> formats{&csv, &tsv, &xlsx, &gift};
    return formats;
}

const QuestionFormat* QuestionFormats::named(const QString& name)
{
    for (const QuestionFormat* format : all()) {
        if (format->name().compare(name, Qt::CaseInsensitive) == 0)
            return format;
    }
    return nullptr;
}

const QuestionFormat* QuestionFormats::forPath(const QString& path)
{
    const QString fileName = path.section(u'/', -1);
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
    return format.description() + u" ("_s + patterns(format) + u')';
}

QString QuestionFormats::openFilter()
{
    QStringList every;
    QStringList filters;
    for (const QuestionFormat* format : all()) {
        every << patterns(*format);
        filters << filterOf(*format);
    }
    return u"表・Excel・GIFT の問題ﾌｧｲﾙ ("_s + every.join(u' ') + u");;"_s + filters.join(u";;"_s);
}

QString QuestionFormats::saveFilter()
{
    QStringList filters;
    for (const QuestionFormat* format : all()) {
        QStringList p;
        for (const QString& extension : format->writtenExtensions())
            p << u"*."_s + extension;
        filters << format->description() + u" ("_s + p.join(u' ') + u')';
    }
    return filters.join(u";;"_s);
}
