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

std::optional<QString> CommonDialog::ShowSave()
{
    return remember(m_files.saveFile({u"設定ﾌｧｲﾙ(data.js)を保存"_s, filter(), m_fileName}));
}

std::optional<QString> CommonDialog::remember(std::optional<QString> path)
{
    if (path)
        m_fileName = *path;
    return path;
}
