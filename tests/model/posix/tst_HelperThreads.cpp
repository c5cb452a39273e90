#include "HelperThreads.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <sys/resource.h>
#include <thread>
#include <vector>

class TestHelperThreads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: the C library keeps the stacks of threads that ended for the
    // next ones, and a kept stack needs no new room.
    void aSystemWithoutThreadsToSpareLeavesTheWorkToTheCaller();
    void everyPieceIsWorkedOn_data();
    void everyPieceIsWorkedOn();
};

namespace {

// Each piece is counted where it is worked on.
std::vector<int> workOn(qsizetype pieces)
{
    std::vector<std::atomic<int>> counts(static_cast<size_t>(pieces));
    std::atomic<qsizetype> next{0};
    HelperThreads::run(pieces, [&] {
        for (qsizetype k = next++; k < pieces; k = next++)
            ++counts[size_t(k)];
    });
    std::vector<int> seen;
    for (const std::atomic<int>& count : counts)
        seen.push_back(count.load());
    return seen;
}

// The address space the process holds now, from the system's own account.
rlim_t addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    }
    return 0;
}

} // namespace

void TestHelperThreads::everyPieceIsWorkedOn_data()
{
    QTest::addColumn<qsizetype>("pieces");
    QTest::newRow("none") << qsizetype(0);
    QTest::newRow("one") << qsizetype(1);
    QTest::newRow("more than the helpers") << qsizetype(1000);
}

void TestHelperThreads::everyPieceIsWorkedOn()
{
    QFETCH(qsizetype, pieces);
    QCOMPARE(workOn(pieces), std::vector<int>(size_t(pieces), 1));
}

void TestHelperThreads::aSystemWithoutThreadsToSpareLeavesTheWorkToTheCaller()
{
    rlimit before{};
    QVERIFY(::getrlimit(RLIMIT_AS, &before) == 0);
    const rlim_t inUse = addressSpaceInUse();
    QVERIFY(inUse > 0);
    // Room for the work's few allocations, none for a helper's stack.
    rlimit tight = before;
    tight.rlim_cur = inUse + 1024 * 1024;
    QVERIFY(::setrlimit(RLIMIT_AS, &tight) == 0);
    bool refused = false;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        refused = true;
    }
    const std::vector<int> seen = refused ? workOn(100) : std::vector<int>{};
    ::setrlimit(RLIMIT_AS, &before);
    QVERIFY2(refused, "the system still started a thread under the limit");
    QCOMPARE(seen, std::vector<int>(100, 1));
}

QTEST_GUILESS_MAIN(TestHelperThreads)
#include "tst_HelperThreads.moc"
