#pragma once

#include "FileWriteResult.h"
#include "SiteEncoding.h"

#include <QString>

class CodePage;
class Prompter;
struct SitePage;

// Writes one page into the output folder, after asking before an existing
// file of that name is replaced; a No skips the page silently.
FileWriteResult WriteSitePage(const SitePage& page, const QString& outputFolder, Prompter& prompter,
                              const CodePage& codePage, SiteEncoding::Kind encoding = SiteEncoding::ShiftJis);

FileWriteResult WriteFramesetPage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage);
FileWriteResult WriteStartPage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage);
FileWriteResult WriteScorePage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage);
FileWriteResult WriteQuestionPage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage);
FileWriteResult WriteResultPage(const QString& outputFolder, Prompter& prompter, const CodePage& codePage);
