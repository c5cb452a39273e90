#pragma once

#include <QDialog>

// A modal window of the editor that holds what the author typed: Escape does
// nothing, so a stray key never throws the rows and settings away; only the
// window's own cancel button and its close box close it.
class StepDialog : public QDialog
{
    Q_OBJECT

public:
    StepDialog(QWidget* parent, Qt::WindowFlags flags);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
