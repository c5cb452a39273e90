/*
 * Checks how saves behave while an AtomicSaveBatch is alive: each save reports success but leaves
 * its target untouched until finish puts the new files in place and returns the ones that failed.
 * The batch is not passed to the saver, so its lifetime and the call of finish alone decide which
 * saves belong to it. Further tests cover a file that another program holds open and the hidden
 * copies left by killed saves. Several tests end by checking that no hidden file remains.
 */
#include "AtomicFileSaver.h"
#include "AtomicSaveBatch.h"
#include "HeldFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestAtomicSaveBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesNothingBeforeItFinishes();
    void droppedUnfinishedReplacesNothing();
    void reportsAFileItCannotPutInPlace();
    void savesAfterItFinishedAreTheirOwn();
    void aFileAnotherProgramHoldsStaysWhole();
    void aSaveRemovesOnlyCopiesKilledSavesLeft_data();
    void aSaveRemovesOnlyCopiesKilledSavesLeft();

private:
    static QByteArray contents(const QString& path);
    static QStringList hidden(const QString& folder);
};

QByteArray TestAtomicSaveBatch::contents(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from passing for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList TestAtomicSaveBatch::hidden(const QString& folder)
{
    // The saver's temporary copies begin with a dot; on Unix such names are listed only with
    // QDir::Hidden.
    return QDir(folder).entryList({u".*"_s}, QDir::Files | QDir::Hidden);
}

void TestAtomicSaveBatch::replacesNothingBeforeItFinishes()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a.txt"_s);
    const QString b = dir.filePath(u"b.txt"_s);
    // Saved before the batch exists, so it is in place at once and serves as the old file.
    QVERIFY(AtomicFileSaver::save(a, QByteArray("old a")).ok());
    {
        AtomicSaveBatch batch;
        QVERIFY(AtomicFileSaver::save(a, QByteArray("new a")).ok());
        QVERIFY(AtomicFileSaver::save(b, QByteArray("new b")).ok());
        // Success inside a batch means only that the new bytes are ready: a still has its old
        // contents and b does not exist yet.
        QCOMPARE(contents(a), QByteArray("old a"));
        QVERIFY(!QFile::exists(b));
        QVERIFY(batch.finish().isEmpty());
    }
    QCOMPARE(contents(a), QByteArray("new a"));
    QCOMPARE(contents(b), QByteArray("new b"));
    QCOMPARE(hidden(dir.path()), QStringList());
}

void TestAtomicSaveBatch::droppedUnfinishedReplacesNothing()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a.txt"_s);
    QVERIFY(AtomicFileSaver::save(a, QByteArray("old a")).ok());
    {
        AtomicSaveBatch batch;
        QVERIFY(AtomicFileSaver::save(a, QByteArray("new a")).ok());
        QVERIFY(AtomicFileSaver::save(dir.filePath(u"b.txt"_s), QByteArray("new b")).ok());
    }
    // The block ended without finish, so the batch's destructor has dropped both new files, and
    // their hidden copies must be gone as well.
    QCOMPARE(contents(a), QByteArray("old a"));
    QVERIFY(!QFile::exists(dir.filePath(u"b.txt"_s)));
    QCOMPARE(hidden(dir.path()), QStringList());
}

void TestAtomicSaveBatch::reportsAFileItCannotPutInPlace()
{
    QTemporaryDir dir;
    // A folder that holds something cannot be replaced by a file.
    const QString blocked = dir.filePath(u"問題.html"_s);
    QVERIFY(QDir().mkpath(blocked + u"/inside"_s));
    const QString a = dir.filePath(u"a.txt"_s);
    AtomicSaveBatch batch;
    // Reports success although a folder is in the way, since that matters only when the file is
    // put in place; the error comes from finish.
    QVERIFY(AtomicFileSaver::save(blocked, QByteArray("page")).ok());
    QVERIFY(AtomicFileSaver::save(a, QByteArray("new a")).ok());
    const QList<FileWriteResult> failures = batch.finish();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures[0].status, FileWriteResult::Failed);
    QCOMPARE(failures[0].path, blocked);
    QVERIFY2(failures[0].error.contains(u"問題.html"_s), qPrintable(failures[0].error));
    // One failure does not stop the rest: a.txt was saved after the blocked page and is still put
    // in place.
    QCOMPARE(contents(a), QByteArray("new a"));
    QVERIFY(QFileInfo(blocked).isDir());
    QCOMPARE(hidden(dir.path()), QStringList());
}

void TestAtomicSaveBatch::savesAfterItFinishedAreTheirOwn()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a.txt"_s);
    AtomicSaveBatch batch;
    // The object lives on to the end of the test, but finish has ended its batch, so current() is
    // null and the next save goes straight to its target.
    batch.finish();
    QVERIFY(AtomicSaveBatch::current() == nullptr);
    QVERIFY(AtomicFileSaver::save(a, QByteArray("now")).ok());
    QCOMPARE(contents(a), QByteArray("now"));
}

// Excel keeps the workbooks it has open so: the save is refused with the
// file's name and the reason, alone or in a batch, and the old file stays.
void TestAtomicSaveBatch::aFileAnotherProgramHoldsStaysWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"問題.xlsx"_s);
    QVERIFY(AtomicFileSaver::save(path, QByteArray("old book")).ok());
    // Holds the file until the test returns, so the hold covers the save alone as well as the
    // batch.
    HeldFile held(path);
    if (!held.isEffective())
        QSKIP("this system lets a file open elsewhere be replaced");
    const FileWriteResult alone = AtomicFileSaver::save(path, QByteArray("new book"));
    QCOMPARE(alone.status, FileWriteResult::Failed);
    QVERIFY2(alone.error.contains(QDir::toNativeSeparators(path)), qPrintable(alone.error));
    QVERIFY2(alone.error.contains(u"他のプログラムで使用中です"_s), qPrintable(alone.error));
    AtomicSaveBatch batch;
    // Inside a batch the refusal does not show yet; finish reports it below.
    QVERIFY(AtomicFileSaver::save(path, QByteArray("new book")).ok());
    const QList<FileWriteResult> failures = batch.finish();
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].error.contains(u"他のプログラムで使用中です"_s), qPrintable(failures[0].error));
    QCOMPARE(contents(path), QByteArray("old book"));
    QCOMPARE(hidden(dir.path()), QStringList());
}

void TestAtomicSaveBatch::aSaveRemovesOnlyCopiesKilledSavesLeft_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    // A copy's name is a dot, the whole file name, a dot and exactly six letters or digits. Each
    // row marked false breaks one part of that: five or seven characters, a hyphen among them,
    // another file's name, no leading dot, or data.json, which merely begins like data.js.
    QTest::newRow("a copy") << u"data.js"_s << u".data.js.aB3xZ9"_s << true;
    QTest::newRow("a Japanese name's copy") << u"問題.js"_s << u".問題.js.Q1w2E3"_s << true;
    QTest::newRow("five letters") << u"data.js"_s << u".data.js.aB3xZ"_s << false;
    QTest::newRow("seven letters") << u"data.js"_s << u".data.js.aB3xZ9q"_s << false;
    QTest::newRow("not a letter") << u"data.js"_s << u".data.js.aB-xZ9"_s << false;
    QTest::newRow("another file's copy") << u"data.js"_s << u".index.js.aB3xZ9"_s << false;
    QTest::newRow("the name without its dot") << u"data.js"_s << u"data.js.aB3xZ9"_s << false;
    QTest::newRow("a longer name") << u"data.js"_s << u".data.json.aB3xZ9"_s << false;
}

// A copy left by a killed save goes with the next save of the same file;
// nothing else in the folder does.
void TestAtomicSaveBatch::aSaveRemovesOnlyCopiesKilledSavesLeft()
{
    QFETCH(QString, target);
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString other = dir.filePath(name);
    {
        // The block closes the file before the save, because some systems do not remove a file
        // that is still open.
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("left");
    }
    QVERIFY(AtomicFileSaver::save(dir.filePath(target), QByteArray("new")).ok());
    QCOMPARE(QFile::exists(other), !removed);
    QCOMPARE(contents(dir.filePath(target)), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestAtomicSaveBatch)
#include "tst_AtomicSaveBatch.moc"
