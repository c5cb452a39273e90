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
};
