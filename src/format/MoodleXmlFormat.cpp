/*
 * Offers Moodle XML through the QuestionFormat interface, holding no state and leaving the work to
 * MoodleXmlReader and MoodleXmlWriter.
 */
#include "MoodleXmlFormat.h"

#include "MoodleXmlReader.h"
#include "MoodleXmlWriter.h"

using namespace Qt::Literals::StringLiterals;

QString MoodleXmlFormat::name() const
{
    return u"xml"_s;
}

QString MoodleXmlFormat::description() const
{
    return u"Moodle XML"_s;
}

QStringList MoodleXmlFormat::extensions() const
{
    return {u"xml"_s};
}

// Of the options, only occupied is passed on; it tells the reader which picture paths are already
// in use.
ImportedQuestions MoodleXmlFormat::read(const QByteArray& bytes, const ReadOptions& options) const
{
    // The file names its own encoding, UTF-8 unless it says otherwise.
    return MoodleXmlReader::read(bytes, options.occupied);
}

WrittenQuestions MoodleXmlFormat::write(const QList<ImportedQuestion>& questions) const
{
    // Goes through the same writer as writeFrom, with an empty context.
    return MoodleXmlWriter::write(questions, {});
}

WrittenQuestions MoodleXmlFormat::writeFrom(const QList<ImportedQuestion>& questions, const WriteContext& context) const
{
    return MoodleXmlWriter::write(questions, context);
}
