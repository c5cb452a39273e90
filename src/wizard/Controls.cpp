/*
 * Makes the editor's widgets with their object names and settles how a finished window sizes and
 * tabs. Nothing is kept between calls, and each widget belongs to the parent passed in.
 */
#include "Controls.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

QPushButton* Controls::button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Inside a dialog a push button is auto-default, so Enter in a text box could press it.
    b->setAutoDefault(false);
    return b;
}

QLabel* Controls::label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel* Controls::labelFor(QWidget* input, const QString& text, QWidget* parent, const QString& name)
{
    QLabel* l = label(name, text, parent);
    l->setBuddy(input);
    // The label's line breaks and wide gaps only lay it out.
    input->setAccessibleName(QString(text).replace(u'\u3000', u' ').simplified());
    return l;
}

QLineEdit* Controls::textBox(const QString& name, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

void Controls::fixSize(QWidget* window, QSize designed)
{
    // Brings the layout up to date before its size is read.
    if (QLayout* layout = window->layout())
        layout->activate();
    // The larger value wins per direction: 300x200 designed with a 320x180 hint gives 320x200.
    window->setFixedSize(designed.expandedTo(window->minimumSizeHint()).expandedTo(window->sizeHint()));
}

void Controls::chainTabs(const QList<QWidget*>& order)
{
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}
