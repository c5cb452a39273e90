#pragma once

#include "CodePage.h"

#include <QByteArray>

#include <atomic>
#include <memory>

// A code page converted by Windows itself (MultiByteToWideChar and
// WideCharToMultiByte), so the bytes are those every Windows program
// writes. Named as iconv names it ("CP932"); a name Windows has no code
// page for leaves it unavailable. A character counts as written only when
// Windows neither had to choose a best fit nor put in its default
// character; bytes it cannot read are each read as U+FFFD.
class WindowsCodePage : public CodePage
{
public:
    explicit WindowsCodePage(QByteArray charsetName);

    QString unavailableReason() const override;

protected:
    QByteArray encodeCharacter(char32_t c) const override;
    char16_t* decodeTo(QByteArrayView bytes, char16_t* out, bool& undecodable) const override;

private:
    // The UTF-16 unit of the byte, or of a lead byte and the next, or
    // nothing when Windows cannot read them.
    int unitOf(const char* bytes, int length) const;

    QByteArray m_charset;
    unsigned m_codePage = 0;
};
