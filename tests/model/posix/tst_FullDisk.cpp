/*
 * Runs AtomicFileSaver against real conditions of a POSIX system: a full tmpfs, a file-size limit,
 * a SIGKILL during a save, file modes, the umask and a symbolic link. Each test works in a
 * temporary folder that init makes anew, and cleanup unmounts what a test mounted there. Two
 * helper programs do the saving where the limit or the kill would otherwise hit the test process
 * itself. Several tests then list the folder, hidden files included, so that a leftover copy
 * shows.
 */
#include "AtomicFileSaver.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray oldBytes = "the author's earlier quiz\r\n";

// Fills the file system that holds the folder until it takes no more.
void fill(const QString& folder)
{
    // Unbuffered, so each write reaches the file system and reports at once; a buffer would accept
    // bytes that have no room.
    QFile filler(QDir(folder).filePath(u"filler"_s));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    // Whole blocks stop at the first short or failed write; the single bytes below then use up any
    // room too small for a block.
    while (filler.write(block) == block.size()) {
    }
    const QByteArray byte(1, 'f');
    while (filler.write(byte) == 1) {
    }
}

} // namespace

// A save that runs out of room never replaces the old file and never says it
// saved; it names the file and the system's reason.
class TestFullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void fullFileSystem_data();
    void fullFileSystem();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void keepsTheReplacedFilesPermissions();
    void aReadOnlyFileKeepsItsMode();
    void aKilledSaveLeavesOnlyAHiddenCopy();
    void aNewFileIsReadableByOthersAsTheUmaskAllows();
    void aLinkKeepsPointingWhereItPointed();

private:
    // Replaced by init before each test, which deletes the former folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set only after mount has succeeded, so that cleanup unmounts nothing else.
    bool m_mounted = false;
};

void TestFullDisk::init()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/満杯-XXXXXX"_s);
    QVERIFY(m_dir->isValid());
}

void TestFullDisk::cleanup()
{
    // Runs after a failed test too. The mount has to go before init replaces m_dir, or the old
    // folder could not be removed; MNT_DETACH works even while a file there is still open.
    if (m_mounted)
        umount2(QFile::encodeName(m_dir->path()).constData(), MNT_DETACH);
    m_mounted = false;
}

void TestFullDisk::fullFileSystem_data()
{
    QTest::addColumn<qsizetype>("size");
    // 100 bytes can wait in a write buffer, so the error may come only when it is flushed; 200 KiB
    // is more than the whole 64 KiB file system.
    QTest::newRow("smaller than a write buffer") << qsizetype(100);
    QTest::newRow("larger than a write buffer") << qsizetype(200 * 1024);
}

void TestFullDisk::fullFileSystem()
{
    QFETCH(qsizetype, size);
    if (geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root; fileSizeLimit covers the same without it");
    const QByteArray folder = QFile::encodeName(m_dir->path());
    QVERIFY2(mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") == 0, strerror(errno));
    m_mounted = true;
    // Written after the mount, since a file written before it would lie hidden beneath it, and
    // before fill, while there is still room.
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, oldBytes);
    fill(m_dir->path());

    const FileWriteResult result = AtomicFileSaver::save(path, QByteArray(size, 'x'));
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QVERIFY2(result.error.contains(u"No space left on device"_s), qPrintable(result.error));
    QCOMPARE(TestFiles::read(path), oldBytes);
    // The two are data.js and filler, so a failed save has left no copy of its own.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestFullDisk::fileSizeLimit_data()
{
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<qsizetype>("size");
    // Each size is above its limit, 100 bytes against 50 and 100000 against 20000, so the save has
    // to fail.
    QTest::newRow("small output") << qsizetype(50) << qsizetype(100);
    QTest::newRow("large output") << qsizetype(20000) << qsizetype(100000);
}

void TestFullDisk::fileSizeLimit()
{
    QFETCH(qsizetype, limit);
    QFETCH(qsizetype, size);
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, oldBytes);
    QProcess helper;
    // The limit holds for a whole process, and the helper lowers the hard limit too, which an
    // ordinary user cannot raise again; hence a process of its own.
    helper.start(QStringLiteral(MONDORA_SAVE_WITH_SIZE_LIMIT), {QString::number(limit), path, QString::number(size)});
    QVERIFY(helper.waitForFinished(30000));
    const QString said = QString::fromUtf8(helper.readAllStandardOutput());
    // 1 is the saver's own failure; 2 or 3 would mean wrong arguments or a limit that could not be
    // set.
    QCOMPARE(helper.exitCode(), 1);
    QVERIFY2(said.contains(QDir::toNativeSeparators(path)), qPrintable(said));
    QVERIFY2(said.contains(u"File too large"_s), qPrintable(said));
    QCOMPARE(TestFiles::read(path), oldBytes);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"data.js"_s});
}

void TestFullDisk::keepsTheReplacedFilesPermissions()
{
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, oldBytes);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(path, ownerOnly));
    QVERIFY(AtomicFileSaver::save(path, "new"_ba).ok());
    QCOMPARE(TestFiles::read(path), "new"_ba);
    // The User bits tell what the current user may do, which differs between root and others, so
    // they are masked out and only the stored mode is compared.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), ownerOnly);
}

// A read-only file keeps its mode. Whoever may not write it (everyone but the
// superuser) gets it reported, not replaced.
void TestFullDisk::aReadOnlyFileKeepsItsMode()
{
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, oldBytes);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, readOnly));
    const FileWriteResult result = AtomicFileSaver::save(path, "new"_ba);
    if (geteuid() == 0) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(TestFiles::read(path), "new"_ba);
    } else {
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
        QCOMPARE(TestFiles::read(path), oldBytes);
    }
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), readOnly);
}

// Killed at any moment, a save leaves the file whole, old or new, and at
// most a hidden copy that no web server serves and no author takes for the
// quiz; the next save of the file removes such copies.
void TestFullDisk::aKilledSaveLeavesOnlyAHiddenCopy()
{
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, oldBytes);
    const QRegularExpression hidden(u"^\\.data\\.js\\.[A-Za-z0-9]{6}$"_s);
    int leftOver = 0;
    for (int round = 0; round < 40; ++round) {
        QProcess saver;
        saver.start(QStringLiteral(MONDORA_SAVE_UNTIL_KILLED), {path});
        QVERIFY(saver.waitForStarted());
        // A few saves in, at a moment that moves from round to round.
        QVERIFY(saver.waitForReadyRead(10000));
        // The helper prints a dot after each save, so at least one has finished by now. The wait
        // goes from 1 ms in round 0 to 7 ms in round 6 and starts over at 1 ms in round 7.
        QTest::qSleep(1 + round % 7);
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        const QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names) {
            if (name == u"data.js"_s)
                continue;
            QVERIFY2(hidden.match(name).hasMatch(), qPrintable(name));
            // Counted only for the message below: whether a kill leaves a copy depends on timing,
            // so no number is demanded.
            ++leftOver;
        }
        const qint64 size = QFileInfo(path).size();
        // Either the 27 old bytes or the helper's full 4 MiB; any other size would be a partly
        // written file.
        QVERIFY2(size == oldBytes.size() || size == 4 * 1024 * 1024, qPrintable(QString::number(size)));
    }
    qInfo("%d hidden copies left by 40 kills", leftOver);
    QVERIFY(AtomicFileSaver::save(path, "new"_ba).ok());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"data.js"_s});
}

void TestFullDisk::aNewFileIsReadableByOthersAsTheUmaskAllows()
{
    // Set here so that the result does not depend on who runs the test: 0666 less 022 gives 0644,
    // the rights compared below. It is put back before the checks, because a failing QVERIFY
    // leaves the function at once.
    const mode_t before = ::umask(022);
    const QString path = m_dir->filePath(u"index.html"_s);
    const FileWriteResult result = AtomicFileSaver::save(path, "new"_ba);
    ::umask(before);
    QVERIFY(result.ok());
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// An author who keeps data.js elsewhere and links it into the site folder
// keeps the link; the file it names gets the new bytes.
void TestFullDisk::aLinkKeepsPointingWhereItPointed()
{
    QVERIFY(QDir(m_dir->path()).mkdir(u"本体"_s));
    const QString real = m_dir->filePath(u"本体/data.js"_s);
    const QString link = m_dir->filePath(u"data.js"_s);
    TestFiles::write(real, oldBytes);
    QVERIFY(QFile::link(real, link));
    QVERIFY(AtomicFileSaver::save(link, "new"_ba).ok());
    // A save that renamed its copy onto the link's own path would leave a plain file here.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(TestFiles::read(real), "new"_ba);
    // The link is listed as a file, while 本体 is a folder and is left out.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"data.js"_s});
}

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_FullDisk.moc"
