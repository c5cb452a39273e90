#pragma once

#include <QWidget>

class QTextBrowser;

// The program's help book: its contents page on the left, the chosen page on
// the right, links followed. Addresses outside the book open in the
// system's browser.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the book whose contents page is at path; the reason when it
    // cannot be read.
    QString open(const QString& contentsPath);

    QTextBrowser* contents() const { return m_contents; }
    QTextBrowser* page() const { return m_page; }

private:
    QTextBrowser* m_contents;
    QTextBrowser* m_page;
};
