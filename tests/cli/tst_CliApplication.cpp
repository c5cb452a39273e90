#include "CliApplication.h"

#include <QTest>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

class TestCliApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
};

void TestCliApplication::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"mondora-cli 1.00\n"_s << u""_s;
    QTest::newRow("no command") << QStringList{} << 2 << u""_s
                                << u"ｺﾏﾝﾄﾞが指定されていません。--help で使い方を表示します。\n"_s;
    QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2 << u""_s
                                     << u"不明なｺﾏﾝﾄﾞです: frobnicate\n"_s;
    QTest::newRow("unknown option") << QStringList{u"--nope"_s} << 2 << u""_s << u"Unknown option 'nope'.\n"_s;
}

void TestCliApplication::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QString outText;
    QString errText;
    QTextStream outStream(&outText);
    QTextStream errStream(&errText);
    const int code = CliApplication(outStream, errStream).execute(QStringList{u"mondora-cli"_s} + arguments);
    outStream.flush();
    errStream.flush();
    QCOMPARE(code, exitCode);
    QCOMPARE(outText, out);
    QCOMPARE(errText, err);
}

QTEST_GUILESS_MAIN(TestCliApplication)
#include "tst_CliApplication.moc"
