#pragma once

#include <QByteArray>
#include <QString>

// A file for a library that writes only to a path: it has no name in any
// folder, so nothing is left behind when the process is killed, and it is
// gone when this object is. Where the system cannot make such a file, it is
// a temporary file removed the same way, short of a kill.
class ScratchFile
{
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool isOpen() const { return !m_path.isEmpty(); }
    QString problem() const { return m_problem; }
    // The path to give the library.
    QByteArray path() const { return m_path; }
    // What the library wrote; a problem says why it cannot be read.
    QByteArray readAll(QString& problem) const;

private:
    int m_fd = -1;
    QByteArray m_path;
    QString m_problem;
};
