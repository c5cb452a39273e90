#include <QTest>

// A full disk and a file-size limit are made on Linux with a small tmpfs
// and setrlimit, and a save killed with SIGKILL; Windows has neither the
// limit nor the mount, so these are shown on Linux, and the save's Windows
// steps by the tests every platform runs.
class TestFullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullFileSystem() { QSKIP("a small file system is mounted only on Linux"); }
    void fileSizeLimit() { QSKIP("Windows sets no file-size limit on a process"); }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_FullDisk.moc"
