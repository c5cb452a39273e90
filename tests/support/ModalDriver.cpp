/*
 * Polls for the active modal window and hands it to the action queued for it. expect() queues
 * steps and starts the timer; poll() matches the front step by objectName, removes it and runs its
 * action from a separate single shot. Modal windows run nested event loops, so polling goes on
 * while one is open. The free functions below are helpers for actions to find and work controls.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
constexpr int tickMs = 5;
}

ModalDriver::ModalDriver(int timeoutMs) : m_timeoutMs(timeoutMs)
{
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
}

ModalDriver::~ModalDriver() = default;

// Call it before opening the window, since a modal exec() does not return until the window closes.
// Each call restarts the waiting time and the timer, which stops by itself once the queue is
// empty.
ModalDriver& ModalDriver::expect(const QString& objectName, Action action)
{
    m_steps.push({objectName, std::move(action)});
    m_waitedMs = 0;
    m_timer.start();
    return *this;
}

void ModalDriver::poll()
{
    // The step is already off the queue but its action has not begun; waiting here keeps the next
    // step from being matched or timed too early.
    if (m_starting)
        return;
    if (m_steps.empty()) {
        m_timer.stop();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == m_steps.front().objectName) {
        Step step = std::move(m_steps.front());
        m_steps.pop();
        m_waitedMs = 0;
        // A timer is not fired again while its own handler runs, so the
        // action, which may open the next modal window, runs from a timer
        // of its own and this one keeps polling inside the nested loop.
        m_starting = true;
        QTimer::singleShot(0, modal, [this, modal, action = std::move(step.action)] {
            // Cleared before the action runs, because the action may block in another modal window
            // that needs polling.
            m_starting = false;
            action(modal);
        });
        return;
    }
    // Time is counted in ticks, so the default 5000 ms is 1000 polls without a match.
    m_waitedMs += tickMs;
    if (m_waitedMs < m_timeoutMs)
        return;
    m_failures << QStringLiteral("%1 never became the active modal window (the active one was %2)")
                      .arg(m_steps.front().objectName, modal ? modal->objectName() : QStringLiteral("none"));
    // Later steps are dropped with the missed one. An empty queue also makes finished() true, so
    // failures() has to be checked as well.
    while (!m_steps.empty())
        m_steps.pop();
    m_timer.stop();
    while (QWidget* open = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(open))
            dialog->reject();
        else
            open->close();
        // Lets the nested loop of the closed window unwind before the next active one is looked
        // up.
        QApplication::processEvents();
    }
}

bool noWindowOpen()
{
    // The list includes hidden windows, so visibility decides.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

QWidget* control(QWidget* root, const QString& objectName)
{
    QWidget* found = root->findChild<QWidget*>(objectName);
    if (!found)
        qFatal("no control %s in %s", qPrintable(objectName), qPrintable(root->objectName()));
    return found;
}

void click(QWidget* root, const QString& objectName)
{
    auto* button = qobject_cast<QAbstractButton*>(control(root, objectName));
    if (!button)
        qFatal("%s is not a button", qPrintable(objectName));
    button->click();
}

void setText(QWidget* root, const QString& objectName, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(control(root, objectName));
    if (!edit)
        qFatal("%s is not a text box", qPrintable(objectName));
    edit->setText(text);
}

QString text(QWidget* root, const QString& objectName)
{
    QWidget* w = control(root, objectName);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    // qFatal does not return, so no value is needed here.
    qFatal("%s holds no text", qPrintable(objectName));
}
