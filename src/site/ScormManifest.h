#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// imsmanifest.xml of a SCORM 1.2 package (IMS Content Packaging 1.1.2): one
// organization with one item, launched from one shareable content object
// that lists every file of the package.
class ScormManifest
{
public:
    // In UTF-8, as its declaration says.
    static QByteArray bytes(const QString& title, std::optional<int> mastery, const QString& launchPage,
                            const QStringList& files);
};
