#pragma once

#include <QMainWindow>

// The main window, which lives for the whole run and starts every flow.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
};
