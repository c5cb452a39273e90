#pragma once

#include "CodePage.h"

#include <QByteArray>

#include <bitset>
#include <iconv.h>
#include <mutex>

// A code page converted by the C library's iconv, as on Linux. The two
// descriptors are opened once and shared under a lock, because opening one
// costs far more than converting a character. Reading asks iconv about each
// byte once and about all pairs of a lead byte together, and keeps the
// answers, so a long file costs a lookup a character; a character of the code page is one byte or
// a lead byte and one more.
class IconvCodePage : public CodePage
{
public:
    explicit IconvCodePage(QByteArray charsetName);
    ~IconvCodePage() override;
    IconvCodePage(const IconvCodePage&) = delete;
    IconvCodePage& operator=(const IconvCodePage&) = delete;

    QString unavailableReason() const override;

protected:
    QByteArray encodeCharacter(char32_t c) const override;
    QByteArray encodeCharacters(const QList<char16_t>& characters) const override;
    char16_t* decodeTo(QByteArrayView bytes, char16_t* out, bool& undecodable) const override;

private:
    // What iconv makes of one byte, or of a lead byte and the byte after it,
    // packed as a kind and a UTF-16 unit.
    quint32 single(uchar byte) const;
    quint32 pair(uchar lead, uchar trail) const;
    // Asks iconv for every pair of the lead byte in one call and keeps the answers.
    void learnRow(uchar lead) const;
    static bool isTrailByte(uchar byte);
    // iconv's own answer for those bytes, asked once.
    quint32 ask(const char* bytes, size_t length) const;

    QByteArray m_charset;
    iconv_t m_encoder;
    iconv_t m_decoder;
    mutable std::mutex m_lock;
    // The lead bytes whose rows were asked for, under the lock.
    mutable std::bitset<0x100> m_learnedRows;
    // iconv's answers, kept: asking it costs far more than a lookup.
    AnswerTable m_singles;
    AnswerTable m_pairs;
};
