#include "DialogFileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace {

std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

DialogFileChooser::DialogFileChooser(QWidget* parent) : m_parent(parent) {}

QWidget* DialogFileChooser::parent() const
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : m_parent;
}

// A filter's description already names its pattern, so the pattern is not
// shown a second time.
std::optional<QString> DialogFileChooser::openFile(const Request& request)
{
    return chosen(QFileDialog::getOpenFileName(parent(), request.caption, request.initialPath, request.filter, nullptr,
                                               QFileDialog::HideNameFilterDetails));
}

std::optional<QString> DialogFileChooser::saveFile(const Request& request)
{
    // The editor asks its own overwrite question, in its own words.
    return chosen(QFileDialog::getSaveFileName(parent(), request.caption, request.initialPath, request.filter, nullptr,
                                               QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails));
}

std::optional<QString> DialogFileChooser::folder(const Request& request)
{
    return chosen(QFileDialog::getExistingDirectory(parent(), request.caption, request.initialPath));
}
