/*
 * Asks before replacing the file and then saves the document in the given code page; the question
 * says data.js even when path ends in another name.
 */
#include "WriteSettingsFile.h"

#include "ConfirmOverwrite.h"
#include "SettingsFileWriter.h"

using namespace Qt::Literals::StringLiterals;

FileWriteResult WriteSettingsFile(const QuizDocument& document, const QString& path, Prompter& prompter,
                                  const CodePage& codePage)
{
    if (!ConfirmOverwrite(path, u"data.js"_s, prompter))
        return FileWriteResult::skipped(path);
    return SettingsFileWriter(codePage).save(path, document);
}
