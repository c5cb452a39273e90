#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Ends the program when the window it watches is first on the screen: the
// moment a start-up benchmark measures to.
class ExitOnExpose : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            QCoreApplication::exit(0);
        return QObject::eventFilter(watched, event);
    }
};
