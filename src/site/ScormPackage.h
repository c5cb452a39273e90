#pragma once

#include "PlayerOptions.h"
#include "ZipModule.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QuizDocument;

// What a SCORM package says of itself beyond the quiz.
struct ScormOptions
{
    // The name the platform lists it under.
    QString title;
    // The percentage that passes; without one a finished run is "completed".
    std::optional<int> mastery;
    PlayerOptions player = {};
};

// The quiz as a SCORM 1.2 package: imsmanifest.xml and the launch page, the
// one-file quiz with a runtime client, and the files the quiz shows, each
// at its place beside the launch page.
class ScormPackage
{
public:
    static QString launchPage();
    // The schemas the manifest names, carried at the package's top.
    static QStringList schemaFiles();
    // The manifest first, then the launch page, the schemas, then the
    // media (path in the quiz's folder, bytes).
    static ZipModule::Result zip(const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                                 const ScormOptions& options, const QList<std::pair<QString, QByteArray>>& media = {});
    // <folder name>.zip, named after the folder it is written into; the
    // title is the same name.
    static QString fileName(const QString& outputFolder);
    static QString titleFor(const QString& outputFolder);
};
