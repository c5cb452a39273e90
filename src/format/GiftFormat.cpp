/*
 * Joins the GIFT reader and writer to the common format interface: reading decodes the bytes to
 * text before parsing, writing hands the questions straight on.
 */
#include "GiftFormat.h"

#include "BankTextDecoder.h"
#include "GiftReader.h"
#include "GiftWriter.h"

using namespace Qt::Literals::StringLiterals;

QString GiftFormat::name() const
{
    return u"gift"_s;
}

QString GiftFormat::description() const
{
    return u"Moodle の GIFT"_s;
}

QStringList GiftFormat::extensions() const
{
    return {u"gift"_s};
}

ImportedQuestions GiftFormat::read(const QByteArray& bytes, const ReadOptions& options) const
{
    // Returned as the decoder leaves it when no text comes back, so the parser only ever sees
    // decoded text.
    ImportedQuestions refused;
    const std::optional<QString> text = BankTextDecoder::decode(bytes, options.codePage, refused);
    if (!text)
        return refused;
    return GiftReader::read(*text);
}

WrittenQuestions GiftFormat::write(const QList<ImportedQuestion>& questions) const
{
    return GiftWriter::write(questions);
}
