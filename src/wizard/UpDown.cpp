/*
 * Keeps the number in m_value and mirrors it into the box. Arrow clicks and outside calls all pass
 * through setValue(), which holds the range. The constructor starts at the minimum without writing
 * to the box, so setValue() has to run once before a number shows.
 */
#include "UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

UpDown::UpDown(const QString& name, QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum), m_value(minimum)
{
    setObjectName(name);
    auto* up = m_up = new QToolButton(this);
    up->setObjectName(name + u"_up"_s);
    up->setArrowType(Qt::UpArrow);
    // A held arrow keeps sending clicks, so the number runs on.
    up->setAutoRepeat(true);
    auto* down = m_down = new QToolButton(this);
    down->setObjectName(name + u"_down"_s);
    down->setArrowType(Qt::DownArrow);
    down->setAutoRepeat(true);
    const int height = buddy->sizeHint().height();
    // Two arrows stacked match the box: a height of 24 gives 18 by 12 each.
    for (QToolButton* b : {up, down})
        b->setFixedSize(height * 3 / 4, height / 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down, &QToolButton::clicked, this, &UpDown::stepDown);
    buddy->setReadOnly(true);
}

void UpDown::setValue(int value)
{
    // With a range of 1 to 10, stepUp() at 10 asks for 11 and stays at 10.
    m_value = std::clamp(value, m_minimum, m_maximum);
    m_buddy->setText(QString::number(m_value));
}

void UpDown::describe(const QString& what)
{
    m_up->setAccessibleName(what + u"を増やす"_s);
    m_down->setAccessibleName(what + u"を減らす"_s);
}

QList<QWidget*> UpDown::arrows() const
{
    return {m_up, m_down};
}
