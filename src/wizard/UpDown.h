#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A spinner bound to a read-only text box: its arrows change the number by
// one between the lowest and the highest value, stopping at either end, and
// the box always shows the spinner's number.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    UpDown(const QString& name, QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Brings the value into range and shows it in the box.
    void setValue(int value);
    void stepUp() { setValue(m_value + 1); }
    void stepDown() { setValue(m_value - 1); }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // Names the arrows after what they change, for screen readers.
    void describe(const QString& what);
    QList<QWidget*> arrows() const;

private:
    QLineEdit* m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum;
    int m_maximum;
    int m_value;
};
