/*
 * Shows the open and save dialogs for data.js through the file chooser. Both pass their answer
 * through remember(), so the next dialog of either sort starts from the last path chosen.
 */
#include "CommonDialog.h"

#include "FileChooser.h"

using namespace Qt::Literals::StringLiterals;

CommonDialog::CommonDialog(FileChooser& files) : m_files(files) {}

QString CommonDialog::filter()
{
    return u"設定ﾌｧｲﾙ(data.js) (data.js)"_s;
}

std::optional<QString> CommonDialog::ShowOpen()
{
    return remember(m_files.openFile({u"設定ﾌｧｲﾙ(data.js)を開く"_s, filter(), m_fileName}));
}

QString CommonDialog::saveFilterFor(SiteEncoding::Kind encoding)
{
    return u"設定ﾌｧｲﾙ(data.js) %1 で保存 (data.js)"_s.arg(encoding == SiteEncoding::Utf8 ? u"UTF-8"_s : u"Shift_JIS"_s);
}

QString CommonDialog::saveFilter()
{
    // Qt separates filters with two semicolons; the plain one comes first and names no encoding.
    return filter() + u";;"_s + saveFilterFor(SiteEncoding::ShiftJis) + u";;"_s + saveFilterFor(SiteEncoding::Utf8);
}

std::optional<QString> CommonDialog::ShowSave(SiteEncoding::Kind& encoding)
{
    const std::optional<QString> path =
        remember(m_files.saveFile({u"設定ﾌｧｲﾙ(data.js)を保存"_s, saveFilter(), m_fileName}));
    if (!path)
        return path;
    // The encoding is read back from the filter text. The plain filter matches neither kind and
    // leaves the caller's encoding unchanged.
    for (const SiteEncoding::Kind kind : {SiteEncoding::ShiftJis, SiteEncoding::Utf8}) {
        if (m_files.selectedFilter() == saveFilterFor(kind))
            encoding = kind;
    }
    return path;
}

std::optional<QString> CommonDialog::remember(std::optional<QString> path)
{
    // A cancelled dialog keeps the earlier name.
    if (path)
        m_fileName = *path;
    return path;
}
