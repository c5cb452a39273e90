#include "Fixtures.h"
#include "Form1.h"
#include "ModalDriver.h"
#include "TestEditor.h"
#include "WizardCancelled.h"

#include <QApplication>
#include <QGroupBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void opensAsDesigned();
    void cancellingTheFirstStepEndsTheFlow();
    void cancellingTheOpenDialogEndsQuietly();

private:
    std::unique_ptr<TestEditor> m_editor;
};

void TestForm1::init()
{
    m_editor = std::make_unique<TestEditor>();
}

void TestForm1::opensAsDesigned()
{
    Form1 window(m_editor->context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), u"Form1"_s);
    QCOMPARE(window.windowTitle(), u"Mondora Dided"_s);
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* frame = window.findChild<QGroupBox*>(u"Frame1"_s);
    QVERIFY(frame);
    QCOMPARE(frame->title(), u"メニュー"_s);
    QCOMPARE(text(frame, u"Q_make"_s), u"ｸｲｽﾞ作成ｳｲｻﾞｰﾄﾞ"_s);
    QCOMPARE(text(frame, u"edit"_s), u"設定ﾌｧｲﾙ(data.js)の設定変更"_s);
    QCOMPARE(text(frame, u"Help_vew"_s), u"ﾍﾙﾌﾟを開く"_s);
    QCOMPARE(text(&window, u"version"_s), u"ﾊﾞｰｼﾞｮﾝ情報"_s);
    QCOMPARE(text(&window, u"ende"_s), u"終了(Ende)"_s);
    QCOMPARE(window.size(), QSize(4215, 3570) * window.logicalDpiX() / 1440);
    click(&window, u"ende"_s);
    QTRY_VERIFY(!window.isVisible());
}

void TestForm1::cancellingTheFirstStepEndsTheFlow()
{
    Form1 window(m_editor->context());
    m_editor->document.EditPath = u"/somewhere/data.js"_s;
    ModalDriver driver;
    driver.expect(u"Wizard_1"_s, [](QWidget* step) { click(step, u"Command1"_s); });
    click(&window, u"Q_make"_s);
    QVERIFY2(driver.finished(), qPrintable(driver.failures().join(u'\n')));
    QVERIFY(WizardCancelled);
    QVERIFY(m_editor->document.EditPath.isEmpty());
    QCOMPARE(m_editor->document.QuestionCount, qint16(0));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestForm1::cancellingTheOpenDialogEndsQuietly()
{
    Form1 window(m_editor->context());
    click(&window, u"edit"_s);
    QCOMPARE(m_editor->files.asked().size(), 1);
    const ScriptedFileChooser::Asked& asked = m_editor->files.asked().first();
    QCOMPARE(asked.kind, ScriptedFileChooser::Kind::Open);
    QCOMPARE(asked.request.filter, u"設定ﾌｧｲﾙ(data.js) (data.js)"_s);
    QVERIFY(m_editor->prompter.asked().isEmpty());
    QVERIFY(m_editor->document.EditPath.isEmpty());
}

QTEST_MAIN(TestForm1)
#include "tst_Form1.moc"
