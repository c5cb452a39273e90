#pragma once

#include <QListWidget>

// A folder list: the chosen folder with its parents above it and its
// subfolders below. Opening an entry makes it the chosen folder; every
// change of the path, by the author or the program, is reported.
class FolderList : public QListWidget
{
    Q_OBJECT

public:
    explicit FolderList(const QString& name, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // False, with nothing changed, when the folder cannot be listed.
    bool setPath(const QString& path);

Q_SIGNALS:
    void pathChanged(const QString& path);

private:
    void fill();

    QString m_path;
};
