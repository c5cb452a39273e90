#include "WindowsCodePage.h"

#include <windows.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char16_t replacementCharacter = 0xFFFD;

// What Windows makes of the single bytes that code page 932's table leaves
// undefined (0x80, 0xA0, 0xFD to 0xFF): a control character and private
// characters no text holds. They are unreadable, as on every platform.
bool isUndefinedByte(char16_t unit)
{
    return unit == 0x0080 || (unit >= 0xF8F0 && unit <= 0xF8F3);
}

// "CP932" or "932": the number; 0 for any other name.
unsigned codePageNumber(const QByteArray& name)
{
    const QByteArray digits = name.toUpper().startsWith("CP") ? name.mid(2) : name;
    bool ok = false;
    const unsigned number = digits.toUInt(&ok);
    return ok && IsValidCodePage(number) ? number : 0;
}

} // namespace

WindowsCodePage::WindowsCodePage(QByteArray charsetName)
    : m_charset(std::move(charsetName)), m_codePage(codePageNumber(m_charset))
{}

QString WindowsCodePage::unavailableReason() const
{
    if (m_codePage != 0)
        return {};
    return u"文字コードの変換 (Windows のｺｰﾄﾞﾍﾟｰｼﾞ \"%1\") を使用できないため、Shift_JIS のﾌｧｲﾙを読み書きできません。"_s
        .arg(QString::fromLatin1(m_charset));
}

QByteArray WindowsCodePage::encodeCharacter(char32_t c) const
{
    if (m_codePage == 0)
        return {};
    wchar_t units[2];
    int length = 1;
    if (c > 0xFFFF) {
        units[0] = wchar_t(QChar::highSurrogate(c));
        units[1] = wchar_t(QChar::lowSurrogate(c));
        length = 2;
    } else {
        units[0] = wchar_t(c);
    }
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(m_codePage, WC_NO_BEST_FIT_CHARS, units, length, bytes, sizeof bytes,
                                            nullptr, &usedDefault);
    if (written <= 0 || usedDefault)
        return {};
    return QByteArray(bytes, written);
}

int WindowsCodePage::unitOf(const char* bytes, int length) const
{
    wchar_t unit[2];
    const int read = MultiByteToWideChar(m_codePage, MB_ERR_INVALID_CHARS, bytes, length, unit, 2);
    if (read != 1 || (length == 1 && isUndefinedByte(char16_t(unit[0]))))
        return -1;
    return int(unit[0]);
}

char16_t* WindowsCodePage::decodeTo(QByteArrayView bytes, char16_t* out, bool& undecodable) const
{
    if (m_codePage == 0) {
        undecodable = !bytes.isEmpty();
        return std::fill_n(out, bytes.size(), replacementCharacter);
    }
    if (bytes.isEmpty())
        return out;
    // Most files are read whole in one call; only one Windows refuses is
    // read a character at a time, to mark each byte it cannot read.
    const int size = int(bytes.size());
    const int whole = MultiByteToWideChar(m_codePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                          reinterpret_cast<wchar_t*>(out), size);
    if (whole > 0 && std::none_of(out, out + whole, isUndefinedByte))
        return out + whole;
    for (int i = 0; i < size;) {
        const bool lead = IsDBCSLeadByteEx(m_codePage, BYTE(bytes[i]));
        int unit = lead && i + 1 < size ? unitOf(bytes.data() + i, 2) : -1;
        int used = 2;
        if (unit < 0) {
            unit = lead ? -1 : unitOf(bytes.data() + i, 1);
            used = 1;
        }
        if (unit < 0) {
            *out++ = replacementCharacter;
            undecodable = true;
        } else {
            *out++ = char16_t(unit);
        }
        i += used;
    }
    return out;
}
