#pragma once

#include "CodePage.h"

#include <QByteArray>

#include <iconv.h>
#include <mutex>

// A code page converted by the C library's iconv, as on Linux. The two
// descriptors are opened once and shared under a lock, because opening one
// costs far more than converting a character.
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
    DecodedText decodeBytes(QByteArrayView bytes) const override;

private:
    QByteArray m_charset;
    iconv_t m_encoder;
    iconv_t m_decoder;
    mutable std::mutex m_lock;
};
