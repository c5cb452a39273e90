#include "ShortRunMemory.h"

#include <QList>
#include <QTest>

#include <memory>

// Values are left to the exit only once the program says so, and from then
// on for the rest of the process: the functions run in the order below.
class tst_ShortRunMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aValueIsFreedWhereItWouldBe();
    void aValueLeftToTheExitOutlivesItsScope();
};

namespace {

// A list holding the only owner of a watched value.
QList<std::shared_ptr<int>> listWatched(std::weak_ptr<int>& watch)
{
    auto owned = std::make_shared<int>(932);
    watch = owned;
    return {owned};
}

} // namespace

void tst_ShortRunMemory::aValueIsFreedWhereItWouldBe()
{
    std::weak_ptr<int> watch;
    {
        QList<std::shared_ptr<int>> value = listWatched(watch);
        ShortRunMemory::leaveToExit(value);
        QCOMPARE(value.size(), 1);
        QVERIFY(!watch.expired());
    }
    QVERIFY(watch.expired());
}

void tst_ShortRunMemory::aValueLeftToTheExitOutlivesItsScope()
{
    ShortRunMemory::leaveValuesToExit();
    std::weak_ptr<int> list;
    std::weak_ptr<int> document;
    {
        QList<std::shared_ptr<int>> value = listWatched(list);
        ShortRunMemory::leaveToExit(value);
        QVERIFY(value.isEmpty());
        // A value that cannot be moved is held through a pointer.
        auto owner = std::make_unique<std::shared_ptr<int>>(std::make_shared<int>(1000));
        document = *owner;
        ShortRunMemory::leaveToExit(owner);
        QVERIFY(!owner);
    }
    QVERIFY(!list.expired());
    QCOMPARE(*list.lock(), 932);
    QVERIFY(!document.expired());
    QCOMPARE(*document.lock(), 1000);
}

QTEST_GUILESS_MAIN(tst_ShortRunMemory)
#include "tst_ShortRunMemory.moc"
