#pragma once

#include <QDialog>

// The version box: the program's icon, title and version.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);
};
