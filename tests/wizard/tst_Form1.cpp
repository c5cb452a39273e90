#include "Form1.h"

#include <QApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheProgramTitle();
};

void TestForm1::showsTheProgramTitle()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), u"Form1"_s);
    QCOMPARE(window.windowTitle(), u"Mondora Dided"_s);
    window.close();
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !window.isVisible());
}

QTEST_MAIN(TestForm1)
#include "tst_Form1.moc"
