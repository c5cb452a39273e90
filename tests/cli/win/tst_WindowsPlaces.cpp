#include "CliApplication.h"
#include "Fixtures.h"
#include "OutputFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <windows.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A drive letter of its own for a folder, as a USB stick is given one; the
// drive's root is the root of the stick. The mapping goes with this object.
class MappedDrive
{
public:
    explicit MappedDrive(const QString& folder)
    {
        if (folder.isEmpty())
            return;
        const QString target = QDir::toNativeSeparators(folder);
        for (wchar_t letter = L'Z'; letter >= L'G'; --letter) {
            const std::wstring name{letter, L':'};
            if (GetDriveTypeW((name + L'\\').c_str()) != DRIVE_NO_ROOT_DIR)
                continue;
            if (DefineDosDeviceW(0, name.c_str(), reinterpret_cast<const wchar_t*>(target.utf16()))) {
                m_name = name;
                return;
            }
        }
    }
    ~MappedDrive()
    {
        if (!m_name.empty())
            DefineDosDeviceW(DDD_REMOVE_DEFINITION, m_name.c_str(), nullptr);
    }
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    // "E:\", or nothing when no letter could be given.
    QString root() const { return m_name.empty() ? QString() : QString::fromStdWString(m_name) + u'\\'; }

private:
    std::wstring m_name;
};

int site(const QString& dataJs, const QString& folder, QString* out)
{
    QString err;
    QTextStream outStream(out);
    QTextStream errStream(&err);
    const int code = CliApplication(outStream, errStream).execute({u"mondora-cli"_s, u"site"_s, dataJs, folder});
    outStream.flush();
    errStream.flush();
    *out += err;
    return code;
}

} // namespace

// The places a teacher's quiz goes on Windows: the root of a USB stick, a
// folder with a Japanese name, a path longer than the old 260 characters,
// a school server's share; each written as Windows writes paths.
class TestWindowsPlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keepsTheFolderAsWindowsWritesIt_data();
    void keepsTheFolderAsWindowsWritesIt();
    void writesASiteThere_data();
    void writesASiteThere();

private:
    QTemporaryDir m_stick;
    QString m_dataJs;
};

void TestWindowsPlaces::initTestCase()
{
    QVERIFY(m_stick.isValid());
    m_dataJs = QDir::toNativeSeparators(Fixtures::path(u"data-js/three-questions/data.js"_s));
}

void TestWindowsPlaces::keepsTheFolderAsWindowsWritesIt_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("kept");

    // clang-format off
    QTest::newRow("a stick's root")         << u"E:\\"_s                      << u"E:\\"_s;
    QTest::newRow("a root written with /")  << u"E:/"_s                       << u"E:\\"_s;
    QTest::newRow("a folder on the stick")  << u"E:\\ｸｲｽﾞ"_s                   << u"E:\\ｸｲｽﾞ\\"_s;
    QTest::newRow("a Japanese folder")      << u"C:\\Users\\先生\\小テスト\\"_s  << u"C:\\Users\\先生\\小テスト\\"_s;
    QTest::newRow("a share")                << u"\\\\server\\share"_s          << u"\\\\server\\share\\"_s;
    QTest::newRow("a folder on a share")    << u"\\\\学校\\共有\\1年\\ｸｲｽﾞ"_s    << u"\\\\学校\\共有\\1年\\ｸｲｽﾞ\\"_s;
    QTest::newRow("a doubled separator")    << u"\\\\server\\share\\\\a"_s     << u"\\\\server\\share\\a\\"_s;
    QTest::newRow("a share written with /") << u"//server/share/a"_s          << u"\\\\server\\share\\a\\"_s;
    // clang-format on
}

void TestWindowsPlaces::keepsTheFolderAsWindowsWritesIt()
{
    QFETCH(QString, folder);
    QFETCH(QString, kept);
    QCOMPARE(OutputFolder::normalized(folder), kept);
    QCOMPARE(OutputFolder::filePath(folder, u"index.html"_s), kept + u"index.html"_s);
}

void TestWindowsPlaces::writesASiteThere_data()
{
    QTest::addColumn<QString>("under");

    QTest::newRow("the root") << QString();
    QTest::newRow("a Japanese folder") << u"小テスト　1年"_s;
    // Past MAX_PATH (260) once the stick's letter and the file names are added.
    QTest::newRow("a long path") << (u"ﾌｫﾙﾀﾞ"_s.repeated(10) + u'\\').repeated(6) + u"ｸｲｽﾞ"_s;
}

void TestWindowsPlaces::writesASiteThere()
{
    QFETCH(QString, under);
    // Under Wine the test is started with a drive of its own.
    const QString given = qEnvironmentVariable("MONDORA_TEST_STICK");
    const MappedDrive stick(given.isEmpty() ? m_stick.path() : QString());
    const QString root = given.isEmpty() ? stick.root() : given + u'\\';
    if (root.isEmpty())
        QSKIP("no free drive letter could be given to a folder");
    const QString folder = root + under;
    if (!under.isEmpty())
        QVERIFY(QDir().mkpath(QDir::fromNativeSeparators(folder)));
    QString said;
    QVERIFY2(site(m_dataJs, folder, &said) == 0, qPrintable(said));
    const QString written = OutputFolder::normalized(folder);
    QVERIFY2(said.contains(written), qPrintable(said));
    for (const QString& page : {u"index.html"_s, u"main.html"_s, u"score.html"_s, u"Quiz.html"_s, u"end.html"_s}) {
        QFile file(written + page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written + page));
        QCOMPARE(file.readAll(), Fixtures::read(u"site/expected/"_s + page));
    }
    QFile data(written + u"data.js"_s);
    QVERIFY(data.open(QIODevice::ReadOnly));
    QCOMPARE(data.readAll(), Fixtures::read(u"data-js/three-questions/data.js"_s));
    QVERIFY(QFile::exists(written + u"ct1.gif"_s));
}

QTEST_GUILESS_MAIN(TestWindowsPlaces)
#include "tst_WindowsPlaces.moc"
