// Saves the same file again and again until it is killed, so that a test
// can kill a save at any moment: save_until_killed PATH
#include "AtomicFileSaver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    // Large enough that a save takes a while, so kills land inside them.
    const QByteArray bytes(4 * 1024 * 1024, 'x');
    QTextStream out(stdout);
    for (;;) {
        const FileWriteResult result = AtomicFileSaver::save(args[1], bytes);
        if (!result.ok())
            return 1;
        out << '.' << Qt::flush;
    }
}
