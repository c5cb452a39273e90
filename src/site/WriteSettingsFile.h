#pragma once

#include "FileWriteResult.h"

#include <QString>

class CodePage;
class Prompter;
class QuizDocument;

// Writes the quiz's data.js to path, whatever the path's file name, after
// asking before an existing file is replaced. A No skips the file silently.
FileWriteResult WriteSettingsFile(const QuizDocument& document, const QString& path, Prompter& prompter,
                                  const CodePage& codePage);
