/*
 * Builds the manifest of a SCORM 1.2 package as XML in memory. The title is stripped of control
 * characters first, and that one text serves for the identifier, the organization and its single
 * item. The item points to the single resource, which names the launch page and lists the
 * package's files.
 */
#include "ScormManifest.h"

#include <QUuid>
#include <QXmlStreamWriter>

using namespace Qt::Literals::StringLiterals;

namespace {

// XML compares namespace names character by character, so these must stay exactly as the standards
// spell them.
const QString contentPackaging = u"http://www.imsproject.org/xsd/imscp_rootv1p1p2"_s;
const QString scormExtensions = u"http://www.adlnet.org/xsd/adlcp_rootv1p2"_s;
const QString schemaInstance = u"http://www.w3.org/2001/XMLSchema-instance"_s;

// The same title gives the same identifier, so a platform can tell a new
// version of a package from another package.
QString identifierFor(const QString& title)
{
    // A version 5 UUID is a hash of this namespace and the title. Changing the namespace would
    // give every existing package a new identifier.
    static const QUuid space(u"6f1c8c1e-5b7a-4f5e-9a51-3d2f0c4b8e21"_s);
    return u"MONDORA-"_s + QUuid::createUuidV5(space, title).toString(QUuid::WithoutBraces);
}

// XML 1.0 holds no control characters other than tab and line breaks.
QString xmlText(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        // Line breaks go too, which keeps the title on one line: "A", a line feed and "B" become
        // "AB".
        if (c.unicode() >= 0x20 || c == u'\t')
            kept += c;
    }
    return kept;
}

void writeItem(QXmlStreamWriter& xml, const QString& title, std::optional<int> mastery)
{
    xml.writeStartElement(u"item"_s);
    xml.writeAttribute(u"identifier"_s, u"ITEM-1"_s);
    // Must equal the identifier that writeResource gives its resource, or the item launches
    // nothing.
    xml.writeAttribute(u"identifierref"_s, u"RESOURCE-1"_s);
    xml.writeAttribute(u"isvisible"_s, u"true"_s);
    xml.writeTextElement(u"title"_s, title);
    // Without a mastery the element is left out; a mastery of 0 is still written.
    if (mastery)
        xml.writeTextElement(scormExtensions, u"masteryscore"_s, QString::number(*mastery));
    xml.writeEndElement();
}

void writeResource(QXmlStreamWriter& xml, const QString& launchPage, const QStringList& files)
{
    xml.writeStartElement(u"resources"_s);
    xml.writeStartElement(u"resource"_s);
    xml.writeAttribute(u"identifier"_s, u"RESOURCE-1"_s);
    xml.writeAttribute(u"type"_s, u"webcontent"_s);
    xml.writeAttribute(scormExtensions, u"scormtype"_s, u"sco"_s);
    xml.writeAttribute(u"href"_s, launchPage);
    for (const QString& file : files) {
        xml.writeEmptyElement(u"file"_s);
        xml.writeAttribute(u"href"_s, file);
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QByteArray ScormManifest::bytes(const QString& title, std::optional<int> mastery, const QString& launchPage,
                                const QStringList& files)
{
    const QString shownTitle = xmlText(title);
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Namespaces declared before the first start element land on that element, the manifest, so
    // everything inside it can use the adlcp and xsi prefixes.
    xml.writeDefaultNamespace(contentPackaging);
    xml.writeNamespace(scormExtensions, u"adlcp"_s);
    xml.writeNamespace(schemaInstance, u"xsi"_s);
    xml.writeStartElement(contentPackaging, u"manifest"_s);
    xml.writeAttribute(u"identifier"_s, identifierFor(shownTitle));
    xml.writeAttribute(u"version"_s, u"1.0"_s);
    xml.writeAttribute(schemaInstance, u"schemaLocation"_s,
                       u"http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd "
                       u"http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd "
                       u"http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd"_s);
    xml.writeStartElement(u"metadata"_s);
    xml.writeTextElement(u"schema"_s, u"ADL SCORM"_s);
    xml.writeTextElement(u"schemaversion"_s, u"1.2"_s);
    xml.writeEndElement();
    xml.writeStartElement(u"organizations"_s);
    // Names the organization below by its identifier, so the two must match.
    xml.writeAttribute(u"default"_s, u"ORGANIZATION-1"_s);
    xml.writeStartElement(u"organization"_s);
    xml.writeAttribute(u"identifier"_s, u"ORGANIZATION-1"_s);
    xml.writeTextElement(u"title"_s, shownTitle);
    writeItem(xml, shownTitle, mastery);
    xml.writeEndElement();
    xml.writeEndElement();
    writeResource(xml, launchPage, files);
    // Also closes the manifest element, which is still open here.
    xml.writeEndDocument();
    return bytes;
}
