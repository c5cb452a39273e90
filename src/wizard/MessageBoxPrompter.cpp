#include "MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconFor(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Question:
        return QMessageBox::Question;
    case Prompt::Icon::Information:
        return QMessageBox::Information;
    case Prompt::Icon::Warning:
        return QMessageBox::Warning;
    case Prompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBoxPrompter::MessageBoxPrompter(QWidget* fallbackParent) : m_fallbackParent(fallbackParent) {}

Prompt::Answer MessageBoxPrompter::ask(const Prompt& prompt)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = m_fallbackParent;
    QMessageBox box(iconFor(prompt.icon), prompt.title, prompt.text, QMessageBox::NoButton, parent);
    if (prompt.buttons == Prompt::Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(prompt.defaultAnswer == Prompt::Answer::No ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Prompt::Answer::Yes;
    case QMessageBox::Ok:
        return Prompt::Answer::Ok;
    default:
        return Prompt::Answer::No;
    }
}
