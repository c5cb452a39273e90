// Saves a file of the given size with the process's file-size limit set, as a
// full disk would stop it, and prints what the saver reported:
//   save_with_size_limit LIMIT PATH SIZE
// Exits 0 when the saver said it saved, 1 when it said it failed.
#include "AtomicFileSaver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    // Past the limit write() then fails with EFBIG instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = args[1].toULongLong();
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
        return 3;
    const FileWriteResult result = AtomicFileSaver::save(args[2], QByteArray(args[3].toLongLong(), 'x'));
    QTextStream(stdout) << result.error;
    return result.ok() ? 0 : 1;
}
