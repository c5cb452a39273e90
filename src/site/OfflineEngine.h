#pragma once

#include <QString>

// The script of the one-file quiz: it plays the quiz held by the data.js
// text before it, as the site's five pages do, on one page without frames,
// so it plays from the disk, from a server or inside another page.
class OfflineEngine
{
public:
    static QString script();
    static QString style();
    // The page's body: the view the engine fills, and the score line.
    static QString body();
};
