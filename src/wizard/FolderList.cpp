/*
 * Shows one folder as an indented branch, from the root down to it and then its subfolders.
 * Activating an entry and calling setPath from code take the same path: check, store, rebuild,
 * then report, so a listener finds the list already filled.
 */
#include "FolderList.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int pathRole = Qt::UserRole;
}

FolderList::FolderList(const QString& name, QWidget* parent) : QListWidget(parent)
{
    setObjectName(name);
    // Rebuilding deletes the activated item, so its path is copied out as a string before setPath
    // runs.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(pathRole).toString()); });
}

bool FolderList::setPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir() || !info.isReadable())
        return false;
    m_path = QDir::cleanPath(info.absoluteFilePath());
    fill();
    Q_EMIT pathChanged(m_path);
    return true;
}

void FolderList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    QStringList chain;
    // Climbs until there is no parent, putting each folder in front so that the root comes first.
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        // A root has no directory name and shows its path instead.
        const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QDir(folder).dirName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, u' ') + name, this);
        item->setData(pathRole, folder);
        ++depth;
    }
    // The chosen folder is the last row only until its subfolders are added.
    setCurrentRow(count() - 1);
    const QDir current(m_path);
    const QStringList children =
        current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, u' ') + child, this);
        item->setData(pathRole, current.filePath(child));
    }
}
