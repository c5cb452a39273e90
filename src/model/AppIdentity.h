#pragma once

#include <QString>

// Who the program is: its title, version and addresses. The main window, the
// message boxes, the version box and the credit comment of every generated file
// all read them from here, so they can never disagree.
class AppIdentity
{
public:
    static QString title();
    static int versionMajor();
    static int versionMinor();
    static int versionRevision();
    // Major, a point, then minor and revision side by side: "1.00" for 1.0.0.
    static QString versionText();
    static QString authorMail();
    static QString authorPage();
    // The help file's name relative to the program folder; empty when the
    // program ships without help.
    static QString helpFileSetting();
};
