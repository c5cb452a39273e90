#pragma once

#include <QByteArrayView>

// What each fuzz harness does with one input. The regression test replays
// every input kept under tests/fuzz/regressions through the same functions.
class FuzzTargets
{
public:
    static void questionReader(QByteArrayView bytes);
    static void settingsReader(QByteArrayView bytes);
    static void codePageDecoder(QByteArrayView bytes);
    static void csvReader(QByteArrayView bytes);
    static void giftReader(QByteArrayView bytes);
    static void xlsxReader(QByteArrayView bytes);
    // The workbook's XML parts, not its archive: the sheet, the shared
    // strings, the style sheet and the workbook, split at partSeparator,
    // zipped into a workbook whose other parts are whole.
    static void xlsxParts(QByteArrayView bytes);
    // The workbook xlsxParts reads: the parts given (an empty one is left
    // out), the rest whole.
    static QByteArray workbookOf(QByteArrayView parts);
    static constexpr const char* partSeparator = "\n--part--\n";
};
