/*
 * Runs the real program as a child process under a file-size limit and checks how it reports a
 * write that does not fit. initTestCase first makes a table and, without a limit, a quiz file from
 * it, which the export and site rows then read. Each row gives a command line with "@" for the
 * output path; the test puts in a path within a new folder, runs the command through limited(),
 * and checks the exit code, the message and what is left in the folder.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Run
{
    // Stays -1 when the process did not start or finish in time, and is -2 when it crashed;
    // neither can pass for the exit code 1 the test expects.
    int code = -1;
    QString err;
};

// mondora-cli under a file-size limit, as `ulimit -f` or a full quota sets it.
Run limited(qint64 bytes, const QStringList& arguments)
{
    QProcess cli;
    // prlimit sets the limit on itself and then becomes the given program, so the limit does not
    // touch this test and the exit code is the program's own.
    cli.start(u"prlimit"_s, QStringList{u"--fsize=%1"_s.arg(bytes), QStringLiteral(MONDORA_CLI)} + arguments);
    if (!cli.waitForFinished(60000))
        return {};
    // Passing the limit raises SIGXFSZ, which ends a process that neither ignores nor handles it.
    // Such a death is told apart from an error the command reported itself.
    if (cli.exitStatus() != QProcess::NormalExit)
        return {-2, u"killed by signal"_s};
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardError())};
}

// In UTF-8 the first row takes 87 bytes and later ones slightly more, so 1000 rows exceed 87,000
// bytes, far above the limit of 4096.
QByteArray table(int questions)
{
    QByteArray csv;
    for (int k = 1; k <= questions; ++k)
        csv += "問題" + QByteArray::number(k) + "：日本語の長い問題文をここに書きます,正解" + QByteArray::number(k) +
               ",誤り" + QByteArray::number(k) + ",外れ" + QByteArray::number(k) + "\r\n";
    return csv;
}

} // namespace

// A write past the file-size limit is an error like a full disk: the command
// names the file and the system's reason, exits 1, and leaves no file, old
// or half-written, other than what was there.
class TestFileSizeLimit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aTooLargeWriteIsReported_data();
    void aTooLargeWriteIsReported();

private:
    QTemporaryDir m_dir;
    // Set in initTestCase, which runs before the rows that use it are built.
    QString m_quiz;
};

void TestFileSizeLimit::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A skip here skips the whole class.
    if (QProcess::execute(u"prlimit"_s, {u"--version"_s}) != 0)
        QSKIP("prlimit (util-linux) is not installed");
    const QString csv = m_dir.filePath(u"q.csv"_s);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(table(1000));
    file.close();
    m_quiz = m_dir.filePath(u"quiz.js"_s);
    QCOMPARE(QProcess::execute(QStringLiteral(MONDORA_CLI), {u"import"_s, csv, u"-o"_s, m_quiz}), 0);
}

void TestFileSizeLimit::aTooLargeWriteIsReported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("target");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason");
    // The system's untranslated text for EFBIG.
    const QString fileTooLarge = u"File too large"_s;
    // clang-format off
    QTest::newRow("import") << QStringList{u"import"_s, m_dir.filePath(u"q.csv"_s), u"-o"_s, u"@"_s}
                            << u"data.js"_s << qint64(4096) << fileTooLarge;
    QTest::newRow("export to a table") << QStringList{u"export"_s, m_quiz, u"-o"_s, u"@"_s}
                                       << u"q.csv"_s << qint64(4096) << fileTooLarge;
    QTest::newRow("export to a workbook") << QStringList{u"export"_s, m_quiz, u"-o"_s, u"@"_s}
                                          << u"q.xlsx"_s << qint64(4096) << fileTooLarge;
    QTest::newRow("site") << QStringList{u"site"_s, m_quiz, u"@"_s} << u"site"_s << qint64(4096) << fileTooLarge;
    // clang-format on
}

void TestFileSizeLimit::aTooLargeWriteIsReported()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(qint64, limit);
    QFETCH(QString, reason);
    // A new folder for each row, so whatever is found in it afterwards came from this run.
    QTemporaryDir out(m_dir.filePath(u"出力-XXXXXX"_s));
    QVERIFY(out.isValid());
    const QString path = out.filePath(target);
    arguments.replace(arguments.indexOf(u"@"_s), path);
    const Run run = limited(limit, arguments);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY2(run.err.contains(target), qPrintable(run.err));
    // Nothing half-written: no file at the target, no copy beside it.
    const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_s)));
    // A site is a folder of several files, and those finished before the failure may stay. Only
    // names with a leading dot, as a temporary copy would have, are refused.
    if (QFileInfo(path).isDir()) {
        const QStringList site = QDir(path).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : site)
            QVERIFY2(!name.startsWith(u'.'), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestFileSizeLimit)
#include "tst_FileSizeLimit.moc"
