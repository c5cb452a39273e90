#include "CodePage.h"
#include "HelperThreads.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <set>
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
    // Before any thread of this process has touched the heap: one that did
    // and ended leaves its arena to the next.
    void helpersWhoseWorkAllocatesNothingLeaveTheHeapAlone();
    void decodingOnHelpersLeavesTheHeapAlone();
    void theHelpersWorkBesideTheCaller();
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

// How many malloc arenas the C library has made so far, from its own report.
int arenas()
{
#if defined(__GLIBC__)
    char* report = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&report, &size);
    if (!stream)
        return -1;
    malloc_info(0, stream);
    std::fclose(stream);
    const int count = int(QByteArray(report, qsizetype(size)).count("<heap nr="));
    std::free(report);
    return count;
#else
    return 0;
#endif
}

} // namespace

void TestHelperThreads::helpersWhoseWorkAllocatesNothingLeaveTheHeapAlone()
{
    const int before = arenas();
    QVERIFY(before > 0);
    std::atomic<int> runs{0};
    HelperThreads::run(HelperThreads::most + 1, [&] { ++runs; });
    QVERIFY(runs > 1);
    QCOMPARE(arenas(), before);
}

void TestHelperThreads::decodingOnHelpersLeavesTheHeapAlone()
{
    QString kanji;
    for (char16_t c = 0x4E00; c < 0x9FA0; ++c)
        kanji += QChar(c);
    const QByteArray kanjiBytes = CodePage::cp932()->encode(kanji);
    // The first piece, read by the caller, is ASCII: every row of the code
    // page is first met, and asked for, on a helper.
    QByteArray bytes;
    while (bytes.size() < 8 * 1024)
        bytes += QByteArray(62, 'a') + "\r\n";
    while (bytes.size() < 1024 * 1024)
        bytes += kanjiBytes + "\r\n";
    const std::unique_ptr<CodePage> reader = CodePage::cp932();
    const int before = arenas();
    const DecodedText decoded = reader->decode(bytes);
    QCOMPARE(arenas(), before);
    QVERIFY(!decoded.hadUndecodableBytes);
    // The same bytes, short enough to be read on the caller alone.
    QVERIFY(decoded.text.endsWith(CodePage::cp932()->decode(kanjiBytes + "\r\n").text));
}

void TestHelperThreads::theHelpersWorkBesideTheCaller()
{
    const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    std::mutex lock;
    std::set<std::thread::id> threads;
    HelperThreads::run(HelperThreads::most + 1, [&] {
        const std::lock_guard guard(lock);
        threads.insert(std::this_thread::get_id());
    });
    QCOMPARE(qsizetype(threads.size()), std::min(cores, HelperThreads::most + 1));
    QVERIFY(threads.count(std::this_thread::get_id()) == 1);
}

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
