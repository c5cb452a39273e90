#include "Form1.h"

#include "AppIdentity.h"

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppIdentity::title());
}
