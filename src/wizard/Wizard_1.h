#pragma once

#include "EditorContext.h"
#include "ImportedQuestion.h"
#include "QuestionBankTransfer.h"
#include "StepDialog.h"

#include <QList>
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
    // Appends the questions of a table, workbook or GIFT file, chosen in a
    // dialog, dropped on the list or copied from a spreadsheet.
    void importQuestions();
    void importFile(const QString& path);
    void pasteQuestions();
    void exportQuestions();
    void complete();
    // Cancel, the window's close button and Esc: questions entered or
    // changed are thrown away only when the author says so.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadFile(const QString& path);
    void applyLayout();
    void tell(const QString& text);
    QTreeWidgetItem* selectedRow() const;
    QStringList choicesOf(const QTreeWidgetItem* row) const;
    void setRow(QTreeWidgetItem* row, const QString& text, const QStringList& choices);
    // texts: the row's question and choices, as its columns show them.
    static void markFiles(QTreeWidgetItem* row, const QStringList& texts);
    // A row of the list, not yet in it.
    static QTreeWidgetItem* newRow(const QString& key, const QString& text, const QStringList& choices);
    QList<ImportedQuestion> questions() const;
    void appendQuestions(const QList<ImportedQuestion>& questions);
    void createBankButtons();

    EditorContext m_context;
    QuestionBankTransfer m_transfer;
    QTreeWidget* m_list;
    QPushButton* m_import = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_next;
    QPushButton* m_cancel;
    bool m_changed = false;
};
