#include "DialogFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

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
    QString filter;
    const std::optional<QString> path = chosen(QFileDialog::getOpenFileName(
        parent(), request.caption, request.initialPath, request.filter, &filter, QFileDialog::HideNameFilterDetails));
    if (path)
        m_selectedFilter = filter;
    return path;
}

// A name typed without an ending gets the ending of the type chosen in the
// dialog. The editor asks its own overwrite question, in its own words.
std::optional<QString> DialogFileChooser::saveFile(const Request& request)
{
    QFileDialog dialog(parent(), request.caption, request.initialPath, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    auto suffixOf = [](const QString& filter) {
        static const QRegularExpression pattern(u"\\*\\.([A-Za-z0-9]+)"_s);
        return pattern.match(filter).captured(1);
    };
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    m_selectedFilter = dialog.selectedNameFilter();
    return chosen(dialog.selectedFiles().first());
}

std::optional<QString> DialogFileChooser::folder(const Request& request)
{
    return chosen(QFileDialog::getExistingDirectory(parent(), request.caption, request.initialPath));
}
