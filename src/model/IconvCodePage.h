#pragma once

#include "CodePage.h"

#include <QByteArray>

// A code page converted by the C library's iconv, as on Linux.
class IconvCodePage : public CodePage
{
public:
    explicit IconvCodePage(QByteArray charsetName);

protected:
    QByteArray encodeCharacter(char32_t c) const override;
    DecodedText decodeBytes(QByteArrayView bytes) const override;

private:
    QByteArray m_charset;
};
