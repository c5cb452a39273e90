#pragma once

#include "AnswerTable.h"
#include "DecodedText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <utility>

// Unicode text to and from the code page of the generated files (code page
// 932, Shift_JIS as Windows writes it). The converter itself is the
// platform's; this class only fixes what every platform must agree on.
class CodePage
{
public:
    // Bytes to write for a character that the code page cannot hold.
    using Fallback = std::function<QByteArray(char32_t)>;

    CodePage();
    virtual ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    // Characters that look alike in the JIS and Microsoft tables (〜 − ‖ ¢ £ ¬ —)
    // are written as their code page 932 forms. A character counts as writable
    // only when it reads back as itself, so nothing is silently turned into
    // another character (¥ would otherwise become a backslash); every other
    // character goes to the fallback, or becomes "?" without one.
    QByteArray encode(QStringView text, const Fallback& fallback = {}) const;
    // The same, added to the end of out: a file is built in one buffer.
    void appendEncoded(QStringView text, QByteArray& out, const Fallback& fallback = {}) const;
    // Whether encode() writes the character as itself rather than through the
    // fallback.
    bool canWrite(char32_t c) const;
    DecodedText decode(QByteArrayView bytes) const;

    // Why the converter cannot be used, naming it, or nothing when it can.
    // Without it nothing can be read or written faithfully.
    virtual QString unavailableReason() const { return {}; }

    // The platform's code page 932 converter.
    static std::unique_ptr<CodePage> cp932();

    // The Microsoft form of a character that has one, else the character.
    static char32_t microsoftForm(char32_t c);
    // The characters that have one (all in the basic plane), with their forms.
    static constexpr std::array<std::pair<char16_t, char16_t>, 7> lookAlikes{{
        {0x301C, 0xFF5E}, // WAVE DASH
        {0x2212, 0xFF0D}, // MINUS SIGN
        {0x2016, 0x2225}, // DOUBLE VERTICAL LINE
        {0x00A2, 0xFFE0}, // CENT SIGN
        {0x00A3, 0xFFE1}, // POUND SIGN
        {0x00AC, 0xFFE2}, // NOT SIGN
        {0x2014, 0x2015}, // EM DASH
    }};

protected:
    // Bytes for one character, or an empty array when the converter cannot
    // write it. Never called for a surrogate.
    virtual QByteArray encodeCharacter(char32_t c) const = 0;
    // The same for many characters of the basic plane at once, in order,
    // each character's bytes followed by a line feed (nothing before it for
    // one the converter cannot write); a converter that can is asked once
    // rather than once a character.
    virtual QByteArray encodeCharacters(const QList<char16_t>& characters) const;
    // The bytes read at out, which has room for a unit a byte: the end of
    // what was written. Each byte that cannot be read is read as U+FFFD and
    // sets undecodable. Called from several threads at once for a long text.
    virtual char16_t* decodeTo(QByteArrayView bytes, char16_t* out, bool& undecodable) const = 0;

private:
    // Short bytes, read on the calling thread.
    DecodedText decodeBytes(QByteArrayView bytes) const;
    // The character's bytes when it reads back as itself, else nothing.
    QByteArray faithfulBytes(char32_t c) const;
    // The bytes written for the character, its Microsoft form taken, packed
    // as below: the converter is asked once per character of the Basic
    // Multilingual Plane, and its answer kept.
    quint32 knownCode(char32_t c) const;
    quint32 learnCode(char32_t c) const;
    // Learns every character of the text not yet known, the converter
    // asked once for all of them and once more to read them back.
    void learnAll(QStringView text) const;

    // Per BMP character: 0 while not asked, else a known flag, the length
    // (0 for "cannot be written") and up to two bytes.
    AnswerTable m_encoded;
};
