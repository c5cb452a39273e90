#pragma once

#include <QString>

// Makes a folder refuse new files for as long as it lives: by taking away the
// write permission, or, for the superuser whom permissions do not stop, by
// marking the folder immutable. isEffective() tells whether either worked.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(QString path);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool isEffective() const { return m_effective; }

private:
    bool setImmutable(bool on);

    QString m_path;
    bool m_immutable = false;
    bool m_effective = false;
};
