#pragma once

#include <QByteArray>
#include <QIODevice>

#include <cstdio>

// Standard output or error, written so that the terminal shows the
// characters meant. A QTextStream over it writes UTF-8; on Linux the bytes
// go out as they are. On Windows a console is given the characters
// themselves, whatever its code page; a file or a pipe gets the console's
// code page, which is how cmd and PowerShell read what a program writes;
// with no console at all, UTF-8.
class ConsoleOutput : public QIODevice
{
public:
    explicit ConsoleOutput(std::FILE* stream);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    // What the system makes of the text; each platform its own way.
    bool writeText(const QByteArray& utf8);

    std::FILE* m_stream;
    // The start of a character whose other bytes come with the next write.
    QByteArray m_pending;
    // Windows: 0 for a console, else the code page to write (65001 for UTF-8).
    unsigned m_codePage = 0;
};
