#pragma once

#include <QString>

// Where the program's help book lies: the help-file setting taken relative to
// the program folder. Empty when the program ships without help.
class HelpFile
{
public:
    static QString path(const QString& programFolder);
    // The book in the first of the program's folders that holds it.
    static QString find();
    // Says that the book is not at path, naming every place it was looked
    // for when path is where find() looks.
    static QString notFound(const QString& path);
};
