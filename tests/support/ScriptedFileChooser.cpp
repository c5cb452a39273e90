/*
 * Each of the three dialogs goes through one queue: the request is recorded with its kind, then
 * the oldest answer is taken, whatever kind of dialog asks for it.
 */
#include "ScriptedFileChooser.h"

ScriptedFileChooser::ScriptedFileChooser(QList<std::optional<QString>> answers) : m_answers(std::move(answers)) {}

std::optional<QString> ScriptedFileChooser::openFile(const Request& request)
{
    return next(Kind::Open, request);
}

std::optional<QString> ScriptedFileChooser::saveFile(const Request& request)
{
    return next(Kind::Save, request);
}

std::optional<QString> ScriptedFileChooser::folder(const Request& request)
{
    return next(Kind::Folder, request);
}

std::optional<QString> ScriptedFileChooser::next(Kind kind, const Request& request)
{
    // Recorded before the script is looked at, so a dialog past its end still shows in asked().
    m_asked.append({kind, request});
    if (m_answers.isEmpty())
        return std::nullopt;
    return m_answers.takeFirst();
}
