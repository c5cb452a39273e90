#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <array>
#include <string>
#include <vector>

class QIODevice;

// Reads the XML of a workbook's part, in UTF-8 as every writer of
// workbooks stores it, as a stream of elements and texts: the calls of
// QXmlStreamReader that the workbook reader makes, several times faster
// on the long texts of a sheet. It checks what makes a document well
// formed (matching tags, quoted attributes, known entities, characters XML
// may hold, valid UTF-8), reads CDATA, skips comments and processing
// instructions, and refuses a DTD: Excel never writes one, and its
// entities are how a small file asks for gigabytes of text. Names are
// given without their prefix.
class XmlPartScanner
{
public:
    using TokenType = QXmlStreamReader::TokenType;

    // A name as read: a view of one of the names kept for the whole part,
    // or of its own copy when it is none of them.
    struct Name
    {
        QStringView qualified;
        qsizetype localStart = 0;
        QString own;

        QStringView local() const { return qualified.sliced(localStart); }
    };

    class Attributes
    {
    public:
        // The unprefixed attribute's value, or nothing.
        QStringView value(QLatin1StringView name) const;
        // The value of an attribute of that name with a prefix (of some
        // namespace), or nothing.
        QStringView prefixedValue(QLatin1StringView name) const;
        // Every attribute in the order of the tag, namespace declarations
        // included, by its name with the prefix.
        qsizetype size() const { return m_size; }
        QStringView qualifiedName(qsizetype i) const { return m_list[size_t(i)].name.qualified; }
        QStringView value(qsizetype i) const { return m_list[size_t(i)].value; }

    private:
        friend class XmlPartScanner;
        struct Attribute
        {
            Name name;
            QString value;
        };
        std::vector<Attribute> m_list;
        qsizetype m_size = 0;
    };

    // What the bytes are: a whole part, or a stretch of one that lies inside
    // an element the stretch does not show, from between two tokens. A
    // stretch's end is no error where it comes between two tokens outside
    // every element the stretch opened, and a text may run to it.
    enum class Start { Part, InsideElement };

    explicit XmlPartScanner(QIODevice& device, Start start = Start::Part);

    TokenType readNext();
    bool atEnd() const { return m_atEnd; }
    TokenType tokenType() const { return m_token; }
    QStringView name() const { return m_name.local(); }
    // Whether name() is local. A sheet asks it of every tag.
    bool isNamed(QStringView local) const { return sameName(name(), local); }
    const Attributes& attributes() const { return m_attributes; }
    // The text of a Characters token.
    const QString& text() const { return m_text; }

    // As QXmlStreamReader's: to the next start tag inside the current
    // element, false at its end tag.
    bool readNextStartElement();
    void skipCurrentElement();
    // The text up to the current element's end tag; an element inside it
    // is an error.
    QString readElementText();

    // Where the next token begins, in bytes from the device's start.
    qint64 position() const { return m_consumed - (m_buffer.size() - m_pos); }
    // Whether the reading stands between two tokens inside the root, with
    // no error and no end of an empty element to come: where a stretch read
    // on its own, with its elements closed, reads as it would here.
    bool betweenTokens() const { return !m_atEnd && !m_pendingEnd && !m_openEnds.empty() && m_error.isEmpty(); }
    // Passes over the next bytes: those of a stretch read on its own.
    void skip(qint64 bytes);
    // Of a stretch: whether it ended between two tokens with every element
    // it opened closed, and none of those it lies in.
    bool endedWhereItBegan() const { return m_endedWhereItBegan; }

    void raiseError(const QString& message);
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    // Names compared inline: a part's are a letter or two, and a call into
    // Qt would cost more than the comparison.
    template <typename Wanted>
    static bool sameName(QStringView own, Wanted wanted)
    {
        if (own.size() != wanted.size())
            return false;
        for (qsizetype i = 0; i < own.size(); ++i) {
            if (own[i] != wanted[i])
                return false;
        }
        return true;
    }
    TokenType fail(const QString& message);
    // Makes at least n bytes from the current place available, if the
    // part has them.
    // Inline: it is asked before nearly every byte a token looks at.
    bool available(qsizetype n) { return m_buffer.size() - m_pos >= n || readMore(n); }
    bool readMore(qsizetype n);
    // The place of the byte, from the current place on, or -1 at the end
    // of the part.
    qsizetype find(char c, qsizetype from);
    qsizetype find(QByteArrayView what, qsizetype from);

    TokenType readText();
    TokenType readTag();
    TokenType readEndTag();
    TokenType readSpecial();
    bool readName(qsizetype& at, Name& name);
    // Whether the name is one of those kept for the whole part.
    bool isKept(const Name& name) const;
    bool readAttributes(qsizetype& at);
    // Bytes of text, of an attribute's value or of a CDATA section, line
    // ends and (but in CDATA) entities resolved, as text; false with the
    // error raised when they are not what XML holds.
    enum class Markup { Text, Attribute, Cdata };
    bool decode(QByteArrayView bytes, Markup markup, QString& out);
    // A value's or a text's bytes when they are only to be widened (ASCII
    // with no reference): false, and nothing written, when they are not.
    static bool plainValue(QByteArrayView bytes, QString& out);
    // Bytes of ASCII with no reference, widened to text.
    static void widen(QByteArrayView bytes, QString& out);

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    // Bytes taken from the device, read or passed over.
    qint64 m_consumed = 0;
    bool m_inside = false;
    bool m_endedWhereItBegan = false;
    bool m_deviceEnded = false;

    TokenType m_token = QXmlStreamReader::NoToken;
    bool m_atEnd = false;
    bool m_seenRoot = false;
    bool m_pendingEnd = false;
    Name m_name;
    Attributes m_attributes;
    QString m_text;
    // The open elements' names, one after the other, with their ends. A
    // string of the standard library: a name is added inline, with no call
    // into Qt for each tag.
    std::string m_openNames;
    std::vector<qsizetype> m_openEnds;
    // The open elements' names as read, where they are kept ones: an end
    // tag then takes its name without reading it again.
    std::vector<Name> m_openKept;
    QString m_error;
    // ASCII names read before, as a part repeats a few of them. A slot is
    // filled once and kept, so a view of it lasts as long as the scanner.
    struct KnownName
    {
        QString name;
        qsizetype localStart = 0;
    };
    std::array<KnownName, 64> m_knownNames;
};
