/*
 * Replays stored inputs through the harness functions as one data-driven test. The data function
 * lists folders on disk and adds a row for each file it picks, carrying a harness function pointer
 * and a path; the test function opens that path and hands over the bytes. Nothing is compared: a
 * row passes when its file opens and the harness returns normally.
 */
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Target = void (*)(QByteArrayView);
Q_DECLARE_METATYPE(Target)

// Every input a fuzzer ever found stays here as a regression test, beside the
// seed files, which must pass through the readers too.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replays_data();
    void replays();
};

void TestFuzzRegressions::replays_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("path");

    struct Harness
    {
        const char* name;
        Target target;
        // Relative to tests/fixtures, so "../fuzz/seeds/xlsx_parts" leads to
        // tests/fuzz/seeds/xlsx_parts; null selects the data.js fixtures instead.
        const char* seeds; // the fixtures folder it is seeded from
    };
    const Harness targets[] = {
        {"question_reader", &FuzzTargets::questionReader, nullptr},
        {"settings_reader", &FuzzTargets::settingsReader, nullptr},
        {"code_page_decoder", &FuzzTargets::codePageDecoder, nullptr},
        {"csv_reader", &FuzzTargets::csvReader, "cli"},
        {"gift_reader", &FuzzTargets::giftReader, "cli"},
        {"xlsx_reader", &FuzzTargets::xlsxReader, "format"},
        {"xlsx_parts", &FuzzTargets::xlsxParts, "../fuzz/seeds/xlsx_parts"},
    };
    const QString source = QStringLiteral(MONDORA_SOURCE_DIR);
    const QDir seeds(source + u"/tests/fixtures/data-js"_s);
    for (const auto& [name, target, tablesSeed] : targets) {
        const QDir found(source + u"/tests/fuzz/regressions/"_s + QString::fromLatin1(name));
        // Hidden files are listed so that an input whose name begins with a dot is replayed too;
        // that also brings up .gitkeep, hence the test below.
        for (const QString& file : found.entryList(QDir::Files | QDir::Hidden)) {
            if (file != u".gitkeep"_s)
                QTest::addRow("%s/%s", name, qPrintable(file)) << target << found.filePath(file);
        }
        if (tablesSeed) {
            const QDir tables(source + u"/tests/fixtures/"_s + QString::fromLatin1(tablesSeed));
            for (const QString& seed : tables.entryList(QDir::Files))
                QTest::addRow("%s/seed %s", name, qPrintable(seed)) << target << tables.filePath(seed);
            continue;
        }
        for (const QString& seed : seeds.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QTest::addRow("%s/seed %s", name, qPrintable(seed)) << target << seeds.filePath(seed + u"/data.js"_s);
    }
}

void TestFuzzRegressions::replays()
{
    QFETCH(Target, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The temporary byte array lives until the call returns, so the view is valid only that long.
    target(file.readAll());
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_FuzzRegressions.moc"
