/*
 * Turns a prompt into a modal message box and its buttons back into an answer. A prompt with an
 * action button is handled and answered first, by comparing the clicked button; the standard kinds
 * go on to the switch on the result of exec.
 */
#include "MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QMessageBox::Icon iconFor(Prompt::Icon icon)
{
    // There is no default case, so a compiler can warn when a new icon is not handled.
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

// A message longer than a screen shows its first lines; the whole text is
// in the box's details, where it scrolls.
QString shortened(const QString& text)
{
    constexpr int shownLines = 20;
    const QStringList lines = text.split(u"\r\n"_s);
    // Twenty lines still fit whole; of 25, the first 20 are shown and the added line counts the
    // other 5. Only "\r\n" counts as a line break.
    if (lines.size() <= shownLines)
        return text;
    return lines.first(shownLines).join(u"\r\n"_s) + u"\r\n…ほか%1行"_s.arg(lines.size() - shownLines);
}

} // namespace

MessageBoxPrompter::MessageBoxPrompter(QWidget* fallbackParent) : m_fallbackParent(fallbackParent) {}

Prompt::Answer MessageBoxPrompter::ask(const Prompt& prompt)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = m_fallbackParent;
    QMessageBox box(iconFor(prompt.icon), prompt.title, shortened(prompt.text), QMessageBox::NoButton, parent);
    // The texts differ only when the message was shortened, so short messages get no details
    // button.
    if (box.text() != prompt.text)
        box.setDetailedText(QString(prompt.text).replace(u"\r\n"_s, u"\n"_s));
    // A button of its own beside Cancel or OK; Cancel is the default of one,
    // OK of the other.
    if (prompt.buttons == Prompt::Buttons::ActionCancel || prompt.buttons == Prompt::Buttons::ActionOk) {
        const bool cancels = prompt.buttons == Prompt::Buttons::ActionCancel;
        QPushButton* action = box.addButton(prompt.action, cancels ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
        const QMessageBox::StandardButton other = cancels ? QMessageBox::Cancel : QMessageBox::Ok;
        box.addButton(other);
        box.setDefaultButton(other);
        box.exec();
        // A button with its own text has no standard code for exec to return, so the pointer is
        // compared. Closing the box counts as the other button: No beside Cancel, Ok beside OK.
        if (box.clickedButton() == action)
            return Prompt::Answer::Yes;
        return cancels ? Prompt::Answer::No : Prompt::Answer::Ok;
    }
    if (prompt.buttons == Prompt::Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default unless the prompt names No.
        box.setDefaultButton(prompt.defaultAnswer == Prompt::Answer::No ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Prompt::Answer::Yes;
    case QMessageBox::Ok:
        return Prompt::Answer::Ok;
    // Whatever is neither Yes nor OK counts as a refusal.
    default:
        return Prompt::Answer::No;
    }
}
