#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <queue>

class QWidget;

// Drives the editor's modal windows: each expected window, named by its
// objectName, gets its action once it is the active modal window, in order.
// A window that does not come within the time allowed is recorded as a
// failure and every open modal window is closed, so a test never hangs.
class ModalDriver : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalDriver(int timeoutMs = 5000);
    ~ModalDriver() override;

    ModalDriver& expect(const QString& objectName, Action action);
    // True once every expected window has had its action.
    bool finished() const { return m_steps.empty() && !m_starting; }
    const QStringList& failures() const { return m_failures; }

private:
    void poll();

    struct Step
    {
        QString objectName;
        Action action;
    };
    std::queue<Step> m_steps;
    QStringList m_failures;
    QTimer m_timer;
    int m_timeoutMs;
    int m_waitedMs = 0;
    bool m_starting = false;
};

// True when no window of the program is shown any more.
bool noWindowOpen();

// Finds a control by its objectName or fails the test.
QWidget* control(QWidget* root, const QString& objectName);
void click(QWidget* root, const QString& objectName);
void setText(QWidget* root, const QString& objectName, const QString& text);
QString text(QWidget* root, const QString& objectName);
