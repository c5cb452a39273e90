#pragma once

#include <QString>

// The system's own words for the failures tests provoke, as the program
// passes them on to the author.
class SystemReasons
{
public:
    // A file in a folder that does not exist.
    static QString noSuchFolder();
};
