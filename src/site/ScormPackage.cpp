#include "ScormPackage.h"

#include "OfflinePage.h"
#include "ScormClient.h"
#include "ScormManifest.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

QString ScormPackage::launchPage()
{
    return u"index.html"_s;
}

QStringList ScormPackage::schemaFiles()
{
    return {u"imscp_rootv1p1p2.xsd"_s, u"imsmd_rootv1p2p1.xsd"_s, u"adlcp_rootv1p2.xsd"_s, u"ims_xml.xsd"_s};
}

ZipModule::Result ScormPackage::zip(const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                                    const ScormOptions& options, const QList<std::pair<QString, QByteArray>>& media)
{
    QString problem;
    const ZipModule::Functions* const zip = ZipModule::functions(problem);
    if (!zip)
        return {{}, problem};
    ZipStream* const stream = zip->openStream();
    QStringList files{launchPage()};
    for (const auto& [path, bytes] : media)
        files << path;
    zip->add(stream, zip->entry(stream, u"imsmanifest.xml"_s),
             ScormManifest::bytes(options.title, options.mastery, launchPage(), files));
    // The page goes to the archive as it is made, a deflate piece at a time,
    // to be deflated while the rest is made.
    const qsizetype page = zip->entry(stream, launchPage());
    OfflinePage::bytesInChunks(
        128 * 1024, [&](const QByteArray& made) { zip->add(stream, page, made); }, document, images,
        ScormClient::script(options.mastery), options.title, options.player);
    // A conformance checker validates the manifest against the schemas the
    // package itself carries; they are built into the program.
    for (const QString& name : schemaFiles()) {
        QFile schema(u":/scorm/"_s + name);
        if (!schema.open(QIODevice::ReadOnly))
            qFatal("the program was built without %s", qPrintable(name));
        zip->add(stream, zip->entry(stream, name), schema.readAll());
    }
    for (const auto& [path, bytes] : media)
        zip->add(stream, zip->entry(stream, path), bytes);
    return zip->finish(stream);
}

QString ScormPackage::titleFor(const QString& outputFolder)
{
    // The top of a drive or a USB stick has no name of its own.
    const QString name = QDir(QDir::cleanPath(outputFolder)).dirName();
    return name.isEmpty() || name == u"."_s ? u"quiz"_s : name;
}

QString ScormPackage::fileName(const QString& outputFolder)
{
    return titleFor(outputFolder) + u".zip"_s;
}
