/*
 * Swallows Escape, which QDialog would turn into a reject, and passes other keys on.
 */
#include "StepDialog.h"

#include <QKeyEvent>

StepDialog::StepDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void StepDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
