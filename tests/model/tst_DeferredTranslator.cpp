/*
 * Checks a translator that puts off reading its catalogue until a text is asked for, then reads it
 * once even when several threads ask together. One test counts the reads with a reader that loads
 * nothing, the other looks for a real Japanese text.
 */
#include "DeferredTranslator.h"
#include "JapaneseTranslations.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

class TestDeferredTranslator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheCatalogueOnceWhenATextIsFirstAskedFor();
    void answersAsTheCatalogueItRead();
};

void TestDeferredTranslator::readsTheCatalogueOnceWhenATextIsFirstAskedFor()
{
    // Atomic, since the reader may run on whichever thread asks first.
    std::atomic<int> reads{0};
    auto* translator = new DeferredTranslator([&reads](QTranslator&) { ++reads; });
    QVERIFY(QCoreApplication::installTranslator(translator));
    QCOMPARE(reads.load(), 0);
    // Texts asked for from several threads at once, as Qt's may be.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] { QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'."); });
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(reads.load(), 1);
    // A catalogue that could not be read leaves Qt's own text.
    QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'."), u"Unknown option '%1'."_s);
    // An empty catalogue counts as read, so asking again does not start another read.
    QCOMPARE(reads.load(), 1);
    // The reader refers to the local counter, so the translator must not stay installed after this
    // method.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

void TestDeferredTranslator::answersAsTheCatalogueItRead()
{
    JapaneseTranslations::installOnFirstUse(*QCoreApplication::instance());
    QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'."),
             u"'%1' は未知のオプションです。"_s);
}

QTEST_GUILESS_MAIN(TestDeferredTranslator)
#include "tst_DeferredTranslator.moc"
