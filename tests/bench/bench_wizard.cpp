// The question list step with a reopened data.js, against its floor: an
// empty step, the reader alone, and the rows put into a list in one call.
#include "BenchData.h"
#include "CodePage.h"
#include "QuestionSectionReader.h"
#include "QuizDocument.h"
#include "SettingsFileWriter.h"
#include "TestEditor.h"
#include "Wizard_1.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

class BenchWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void empty_step();
    void reader_data() { sizes_data(); }
    void reader();
    void one_call_fill_data() { sizes_data(); }
    void one_call_fill();
    void list_step_data() { sizes_data(); }
    void list_step();

private:
    // Kept out of the slots on purpose of its use: as a plain private function it is called by the
    // _data slots and not run by Qt Test itself.
    static void sizes_data();
    QString file(int n) const { return m_dir.filePath(u"data-%1.js"_s.arg(n)); }

    QTemporaryDir m_dir;
};

// Saves one real data.js per size with the editor's own writer. sizes_data() has to list the same
// sizes, since file() only builds a name and does not create anything.
void BenchWizard::initTestCase()
{
    QVERIFY(m_dir.isValid());
    std::unique_ptr<CodePage> codePage = CodePage::cp932();
    for (int n : {10, 100, 1000}) {
        QuizDocument document;
        BenchData::fill(document, n);
        QVERIFY(SettingsFileWriter(*codePage).save(file(n), document).ok());
    }
}

void BenchWizard::sizes_data()
{
    QTest::addColumn<int>("size");
    for (int n : {10, 100, 1000})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

// Building and destroying a step with no quiz to load: the part of list_step() that does not
// depend on the number of questions.
void BenchWizard::empty_step()
{
    TestEditor editor;
    QBENCHMARK
    {
        Wizard_1 step(editor.context());
    }
}

void BenchWizard::reader()
{
    QFETCH(int, size);
    std::unique_ptr<CodePage> codePage = CodePage::cp932();
    QBENCHMARK
    {
        const QuestionSectionReader::Result result = QuestionSectionReader::read(file(size), *codePage, 0);
        QCOMPARE(result.rows.size(), size);
    }
}

// The rows built apart and added in one call, as fast as a list fills.
void BenchWizard::one_call_fill()
{
    QFETCH(int, size);
    std::unique_ptr<CodePage> codePage = CodePage::cp932();
    const QuestionSectionReader::Result result = QuestionSectionReader::read(file(size), *codePage, 0);
    // The questions are read before timing starts. Making the list and destroying it with its
    // items are both inside, as they are for the step in list_step().
    QBENCHMARK
    {
        QTreeWidget list;
        list.setColumnCount(1 + QuizDocument::ChoiceCapacity);
        QList<QTreeWidgetItem*> items;
        for (const QuestionRow& row : result.rows)
            items << new QTreeWidgetItem(QStringList{row.text} + row.choices);
        list.addTopLevelItems(items);
    }
}

void BenchWizard::list_step()
{
    QFETCH(int, size);
    TestEditor editor;
    // The path has to be set before the step is built, because building the step is all that the
    // timed block does.
    editor.document.EditPath = file(size);
    QBENCHMARK
    {
        Wizard_1 step(editor.context());
    }
}

QTEST_MAIN(BenchWizard)
#include "bench_wizard.moc"
