#include "ConsoleOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <io.h>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

// What mondora-cli.exe's messages become on Windows: the characters
// themselves in a console, the console's code page in a file or a pipe (as
// cmd and PowerShell read them), UTF-8 when no console is there.
class TestConsoleOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aConsoleShowsTheCharactersThemselves();
    void aFileGetsTheConsolesCodePage_data();
    void aFileGetsTheConsolesCodePage();
    void aCharacterSplitBetweenWritesIsWrittenOnce();
    void withoutAConsoleAFileGetsUtf8();

private:
    // Writes through a ConsoleOutput over a new file; the file's bytes.
    QByteArray writtenToAFile(const QList<QByteArray>& writes);

    QTemporaryDir m_dir;
    UINT m_codePage = 0;
};

void TestConsoleOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!GetConsoleOutputCP())
        QVERIFY(AllocConsole());
    m_codePage = GetConsoleOutputCP();
}

void TestConsoleOutput::cleanupTestCase()
{
    if (GetConsoleOutputCP())
        SetConsoleOutputCP(m_codePage);
}

QByteArray TestConsoleOutput::writtenToAFile(const QList<QByteArray>& writes)
{
    const QString path = QDir::toNativeSeparators(m_dir.filePath(u"出力.txt"_s));
    std::FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(path.utf16()), L"wb");
    if (!file)
        return "(the file could not be made)";
    {
        ConsoleOutput output(file);
        for (const QByteArray& bytes : writes)
            output.write(bytes);
    }
    std::fclose(file);
    QFile written(path);
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("(the file could not be read)");
}

void TestConsoleOutput::aConsoleShowsTheCharactersThemselves()
{
    // Code page 932 has neither ¥ (U+00A5) nor ß: only the characters
    // themselves show them. Each takes one cell.
    QVERIFY(SetConsoleOutputCP(932));
    const HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    QVERIFY(screen != INVALID_HANDLE_VALUE);
    std::FILE* stream = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(screen), 0), "w");
    QVERIFY(stream);
    const QString shown = u"¥100 ｸｲｽﾞ ß é"_s;
    {
        ConsoleOutput output(stream);
        QTextStream out(&output);
        out << shown;
    }
    wchar_t cells[32] = {};
    DWORD read = 0;
    QVERIFY(ReadConsoleOutputCharacterW(screen, cells, DWORD(shown.size()), COORD{0, 0}, &read));
    QCOMPARE(QString::fromWCharArray(cells, int(read)), shown);
    std::fclose(stream);
}

void TestConsoleOutput::aFileGetsTheConsolesCodePage_data()
{
    QTest::addColumn<uint>("codePage");
    QTest::addColumn<QByteArray>("bytes");

    // ｸｲｽﾞ「問題」 in code page 932, as its table has them, and in UTF-8.
    QTest::newRow("932") << 932u << QByteArray("\xB8\xB2\xBD\xDE\x81\x75\x96\xE2\x91\xE8\x81\x76\n");
    QTest::newRow("65001") << 65001u << u"ｸｲｽﾞ「問題」\n"_s.toUtf8();
}

void TestConsoleOutput::aFileGetsTheConsolesCodePage()
{
    QFETCH(uint, codePage);
    QFETCH(QByteArray, bytes);
    QVERIFY(SetConsoleOutputCP(codePage));
    QCOMPARE(writtenToAFile({u"ｸｲｽﾞ「問題」\n"_s.toUtf8()}), bytes);
}

void TestConsoleOutput::aCharacterSplitBetweenWritesIsWrittenOnce()
{
    QVERIFY(SetConsoleOutputCP(932));
    const QByteArray question = u"問"_s.toUtf8();
    QCOMPARE(writtenToAFile({"a" + question.left(1), question.mid(1, 1), question.mid(2) + "b"}), QByteArray("a\x96\xE2"
                                                                                                             "b"));
}

// Last: the test gives its console up.
void TestConsoleOutput::withoutAConsoleAFileGetsUtf8()
{
    QVERIFY(SetConsoleOutputCP(932));
    QVERIFY(FreeConsole());
    const QByteArray bytes = writtenToAFile({u"ｸｲｽﾞ ß\n"_s.toUtf8()});
    AllocConsole();
    QCOMPARE(bytes, u"ｸｲｽﾞ ß\n"_s.toUtf8());
}

QTEST_GUILESS_MAIN(TestConsoleOutput)
#include "tst_ConsoleOutput.moc"
