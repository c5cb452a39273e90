#pragma once

#include "EditorContext.h"

#include "StepDialog.h"
#include <QStringList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The first wizard step: the list of questions, each row a question with its
// correct answer and up to nine other choices in the places they were typed.
// On completion the rows go, escaped, into the quiz document.
class Wizard_1 : public StepDialog
{
    Q_OBJECT

public:
    Wizard_1(const EditorContext& context, QWidget* parent = nullptr);

    // Appends a row keyed with the current row key counter.
    void appendRow(const QString& text, const QStringList& choices);
    QTreeWidget* list() const { return m_list; }

    void addQuestion();
    void editQuestion();
    void deleteQuestion();
    void complete();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadFile(const QString& path);
    void applyLayout();
    void tell(const QString& text);
    QTreeWidgetItem* selectedRow() const;
    QStringList choicesOf(const QTreeWidgetItem* row) const;
    void setRow(QTreeWidgetItem* row, const QString& text, const QStringList& choices);

    EditorContext m_context;
    QTreeWidget* m_list;
    QPushButton* m_next;
    QPushButton* m_cancel;
};
