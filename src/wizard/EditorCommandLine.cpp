/*
 * Answers command-line requests in stages. The first stage reads raw argv, where Qt's own options
 * still stand, and decides whether a window is wanted at all; answer then judges what remains
 * after the program name. An empty optional means the editor goes on to open, while a number is
 * the exit code: 0 for success, 1 for a failed file check, 2 for arguments not understood.
 */
#include "EditorCommandLine.h"

#include "AppIdentity.h"
#include "FileErrors.h"
#include "HelpFile.h"
#include "HelpWindow.h"
#include "ProgramFiles.h"
#include "SiteWriter.h"
#include "TerminalText.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

QString EditorCommandLine::usage()
{
    return u"使い方: mondora [ｵﾌﾟｼｮﾝ]\n"
           u"ｸｲｽﾞを作成するｴﾃﾞｨﾀｰを開きます。ｺﾏﾝﾄﾞ行からの作成は mondora-cli を使って下さい。\n"
           u"\n"
           u"  -h, --help         この説明を表示します。\n"
           u"  -v, --version      ﾊﾞｰｼﾞｮﾝを表示します。\n"
           u"  --check-files      ﾀｲﾏｰ画像とﾍﾙﾌﾟの場所を調べ、ﾍﾙﾌﾟを開けるか確かめます。\n"_s;
}

std::optional<int> EditorCommandLine::answerWithoutWindow(int argc, char** argv, QTextStream& out)
{
    // The first match wins, so "-v -h" prints the version alone; other arguments are passed over
    // here and judged elsewhere.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) {
            out << usage();
            return 0;
        }
        if (!std::strcmp(a, "-v") || !std::strcmp(a, "--version")) {
            out << u"mondora "_s << AppIdentity::versionText() << u'\n';
            return 0;
        }
    }
    return std::nullopt;
}

bool EditorCommandLine::opensNoWindow(int argc, char** argv)
{
    // Qt's own options for the window system, those that take a value and
    // those that do not; "--style" and "-style=x" are read as "-style x".
    static const char* const withValue[] = {"platform",        "platformpluginpath",
                                            "platformtheme",   "plugin",
                                            "qwindowgeometry", "qwindowicon",
                                            "qwindowtitle",    "display",
                                            "geometry",        "style",
                                            "stylesheet",      "session",
                                            "title",           "name"};
    static const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (int i = 1; i < argc; ++i) {
        QByteArray name(argv[i]);
        if (!name.startsWith('-'))
            return true;
        name.remove(0, name.startsWith("--") ? 2 : 1);
        // This option is matched with its "=" and so must be tested before the name is cut there.
        if (name.startsWith("qmljsdebugger="))
            continue;
        const qsizetype equals = name.indexOf('=');
        const bool valueGiven = equals >= 0;
        // "--style=fusion" has become "style=fusion" by now and is cut to "style", with the value
        // noted as given.
        if (valueGiven)
            name.truncate(equals);
        const auto is = [&](const char* option) { return name == option; };
        // A flag written with a value, such as "-sync=1", does not pass here and ends as an
        // unknown option below.
        if (std::any_of(std::begin(flags), std::end(flags), is) && !valueGiven)
            continue;
        if (std::none_of(std::begin(withValue), std::end(withValue), is))
            return true;
        // In "-style fusion" the next argument is the value; left in place, it would be taken for
        // a stray argument and return true. A missing value at the end just ends the loop.
        if (!valueGiven)
            ++i;
    }
    return false;
}

std::optional<int> EditorCommandLine::answer(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty())
        return std::nullopt;
    // The whole list must match, so the check together with another argument is reported as
    // unknown.
    if (rest == QStringList{u"--check-files"_s})
        return checkFiles(out, err);
    err << u"不明な引数です: "_s << rest.join(u' ') << u"\n\n"_s << usage();
    return 2;
}

int EditorCommandLine::checkFiles(QTextStream& out, QTextStream& err)
{
    // Counted rather than returned at once, so one run reports every missing image and still goes
    // on to the help book.
    int problems = 0;
    const QString images = SiteWriter::programFolder();
    for (const QString& name : SiteWriter::timerImages()) {
        const QString path = QDir(images).filePath(name);
        if (QFileInfo::exists(path)) {
            out << name << u": "_s << QDir::toNativeSeparators(path) << u'\n';
        } else {
            err << TerminalText::of(FileErrors::programFileNotFound(name, ProgramFiles::pathsLookedAt(name, images)))
                << u'\n';
            ++problems;
        }
    }
    const QString setting = AppIdentity::helpFileSetting();
    // Without a help setting there is no book to check, and the images alone decide the result.
    if (setting.isEmpty())
        return problems ? 1 : 0;
    const QString book = HelpFile::find();
    if (!QFileInfo::exists(book)) {
        err << TerminalText::of(HelpFile::notFound(book)) << u'\n';
        return 1;
    }
    // The window is never shown; opening the book in it is the test.
    HelpWindow window;
    const QString error = window.open(book);
    if (!error.isEmpty()) {
        err << TerminalText::of(FileErrors::cannotRead(book, error)) << u'\n';
        return 1;
    }
    out << u"ﾍﾙﾌﾟ: "_s << QDir::toNativeSeparators(book) << u'\n';
    return problems ? 1 : 0;
}
