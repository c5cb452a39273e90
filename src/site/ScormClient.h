#pragma once

#include <QStringList>

#include <optional>

// The SCORM 1.2 runtime client of a package's launch page: it finds the
// learning platform's API object, and reports each run's score, status and
// answers to it. Without a platform it stays silent and the quiz plays as
// the one-file quiz does.
class ScormClient
{
public:
    // mastery: the percentage that passes, when the package names one; the
    // platform's own mastery score comes first.
    static QStringList script(std::optional<int> mastery);
};
