#pragma once

#include <QString>
#include <QStringList>

class Prompter;

// Asks before an existing file is replaced. True when the file may be written:
// nothing is there, or the author answered Yes. fileName is the name the
// question shows, which need not be the one the path ends in.
bool ConfirmOverwrite(const QString& targetPath, const QString& fileName, Prompter& prompter);

// One question that covers several files, asked when any of them exists.
// quotedNames stands in the question as given, quotes included.
bool ConfirmOverwriteAny(const QStringList& targetPaths, const QString& quotedNames, Prompter& prompter);
