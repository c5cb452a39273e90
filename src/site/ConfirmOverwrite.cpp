/*
 * Decides whether files may be written, asking the author at most once however many targets there
 * are. The single-file form quotes its name and passes through the form for several.
 */
#include "ConfirmOverwrite.h"

#include "Prompter.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A folder of that name does not count as present.
bool isPresent(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool askOverwrite(const QString& quotedNames, Prompter& prompter)
{
    const QString text = u"指定されたﾌｫﾙﾀﾞには既に"_s + quotedNames + u"ﾌｧｲﾙが存在します。\r\n上書きしますか？"_s;
    return prompter.confirm(Prompt::yesNo(u"上書き確認"_s, text));
}

} // namespace

bool ConfirmOverwrite(const QString& targetPath, const QString& fileName, Prompter& prompter)
{
    return ConfirmOverwriteAny({targetPath}, u'"' + fileName + u'"', prompter);
}

bool ConfirmOverwriteAny(const QStringList& targetPaths, const QString& quotedNames, Prompter& prompter)
{
    // An empty list also returns true here, without a question.
    if (std::none_of(targetPaths.begin(), targetPaths.end(), isPresent))
        return true;
    return askOverwrite(quotedNames, prompter);
}
