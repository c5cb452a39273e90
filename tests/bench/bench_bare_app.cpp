// Starts Qt and ends, as every command of mondora-cli must at least.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
