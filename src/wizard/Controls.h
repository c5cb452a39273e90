#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls of the editor's windows, made with the name by which the
// program and its tests find them.
class Controls
{
public:
    // A button that never answers to Enter on its own.
    static QPushButton* button(const QString& name, const QString& text, QWidget* parent);
    static QLabel* label(const QString& name, const QString& text, QWidget* parent);
    static QLineEdit* textBox(const QString& name, QWidget* parent);
    // A label that names the input beside it, for the keyboard and for
    // screen readers alike.
    static QLabel* labelFor(QWidget* input, const QString& text, QWidget* parent, const QString& name = {});

    // Sets the Tab order to the order of the list.
    static void chainTabs(const QList<QWidget*>& order);

    // Fixes a window at its designed size, grown where its fonts need more
    // room, so the author cannot resize it.
    static void fixSize(QWidget* window, QSize designed);

    // A dialog with a close box but no minimize or maximize button.
    static constexpr Qt::WindowFlags fixedDialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
};
