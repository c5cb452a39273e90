/*
 * Runs the step in which the question list is put together. The rows of m_list are the working
 * copy: the question in column 0, the choices after it with the correct one first, and a key in
 * the item's data. Questions from the edited file, the dialogs, other files and the clipboard
 * become rows through newRow(), and edits go through setRow(). questions() reads the rows back for
 * export and for complete(), which checks them, stores them in the quiz document and closes the
 * window. m_changed decides whether leaving by another way asks first.
 */
#include "Wizard_1.h"

#include "AppIdentity.h"
#include "Controls.h"
#include "DroppedFiles.h"
#include "Excerpt.h"
#include "ProgramIcon.h"
#include "Prompter.h"
#include "QuestionListLayout.h"
#include "QuestionSectionReader.h"
#include "QuizDocument.h"
#include "QuizMedia.h"
#include "QuizStore.h"
#include "TableQuestions.h"
#include "Twips.h"
#include "WizardCancelled.h"
#include "m_dai.h"
#include "m_dai_hen.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int keyRole = Qt::UserRole;
// Column c shows choice c - 1, since column 0 is taken by the question.
constexpr int choiceColumns = QuizDocument::ChoiceCapacity;

// A control keeps its designed size unless its font needs more room.
void grownToFit(QWidget* control)
{
    // Each direction grows by itself: 89 by 25 with a hint of 110 by 23 becomes 110 by 25.
    control->resize(control->size().expandedTo(control->sizeHint()));
}

} // namespace

// CustomizeWindowHint turns off the default title bar controls, so just the ones listed here are
// asked for. The child widgets must exist before the first applyLayout(), which moves and resizes
// them.
Wizard_1::Wizard_1(const EditorContext& context, QWidget* parent)
    : StepDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_context(context), m_transfer(context)
{
    setObjectName(u"Wizard_1"_s);
    setWindowTitle(u"ｸｲｽﾞ制作ｳｲｻﾞｰﾄﾞ (1)\u3000-問題作成-"_s);
    setWindowIcon(ProgramIcon::icon());
    setSizeGripEnabled(true);

    auto* label = new QLabel(u"ｸｲｽﾞを作成して下さい"_s, this);
    label->setObjectName(u"Label1"_s);
    label->setGeometry(Twips::toPixels(QRect(120, 160, 3600, 300), this));
    grownToFit(label);

    const QSize buttonSize(1335, 375);
    auto* del = Controls::button(u"del"_s, u"問題の削除"_s, this);
    auto* add = Controls::button(u"add_Q"_s, u"問題の追加"_s, this);
    auto* edit = Controls::button(u"hen_Q"_s, u"問題の編集"_s, this);
    // The buttons start at 4200, 5640 and 7080 twips: a step of 1440 is the width of 1335 plus a
    // space of 105.
    int left = 4200;
    for (QPushButton* b : {del, add, edit}) {
        b->setGeometry(Twips::toPixels(QRect(QPoint(left, 120), buttonSize), this));
        grownToFit(b);
        left += 1440;
    }

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"Q_List"_s);
    m_list->setAccessibleName(u"問題の一覧"_s);
    m_list->setColumnCount(1 + choiceColumns);
    m_list->setHeaderLabels(TableQuestions::headerRow());
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // The order of the rows is the order of the questions; questions() numbers them by position.
    m_list->setSortingEnabled(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, Twips::toPixelsX(3000, this));
    for (int c = 1; c <= choiceColumns; ++c)
        m_list->setColumnWidth(c, Twips::toPixelsX(1440, this));
    m_list->move(0, Twips::toPixelsY(600, this));
    // An item view receives its drag and drop events on the viewport, so both the permission and
    // the filter belong there and not on the list itself.
    m_list->viewport()->setAcceptDrops(true);
    m_list->viewport()->installEventFilter(this);
    // Ctrl+V, and the list's own menu for those who look there.
    auto* paste = new QAction(u"表計算ｿﾌﾄの行を貼り付け"_s, m_list);
    paste->setObjectName(u"paste"_s);
    paste->setShortcut(QKeySequence::Paste);
    // Ctrl+V pastes rows only while the list has the focus. The action must be added to the list
    // for the shortcut and the context menu to find it.
    paste->setShortcutContext(Qt::WidgetShortcut);
    connect(paste, &QAction::triggered, this, &Wizard_1::pasteQuestions);
    m_list->addAction(paste);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    createBankButtons();
    m_cancel = Controls::button(u"Command1"_s, u"ｷｬﾝｾﾙ"_s, this);
    m_next = Controls::button(u"next_b"_s, u">>\u3000次へ"_s, this);
    m_cancel->resize(Twips::toPixels(buttonSize, this));
    m_next->resize(Twips::toPixels(buttonSize, this));
    grownToFit(m_cancel);
    grownToFit(m_next);

    resize(Twips::toPixels(QSize(8985, 4980), this));

    connect(add, &QPushButton::clicked, this, &Wizard_1::addQuestion);
    connect(edit, &QPushButton::clicked, this, &Wizard_1::editQuestion);
    connect(del, &QPushButton::clicked, this, &Wizard_1::deleteQuestion);
    connect(m_import, &QPushButton::clicked, this, &Wizard_1::importQuestions);
    connect(m_export, &QPushButton::clicked, this, &Wizard_1::exportQuestions);
    connect(m_next, &QPushButton::clicked, this, &Wizard_1::complete);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Keys start afresh with the window; loadFile() then moves the counter to where the reader
    // left it, so this has to come first.
    m_context.document.RowKeyCounter = 0;
    if (!m_context.document.EditPath.isEmpty())
        loadFile(m_context.document.EditPath);
    // Whatever changes the rows after they were loaded is the author's work.
    QAbstractItemModel* rows = m_list->model();
    const auto changed = [this] { m_changed = true; };
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows, &QAbstractItemModel::dataChanged, this, changed);
    // A hidden window gets its resize event only when it is shown, so the first placing is done by
    // hand.
    applyLayout();
}

void Wizard_1::reject()
{
    // Cancel and the close box both arrive here, since QDialog turns a close into a reject.
    // Returning without calling the base keeps the window open with its rows.
    if (m_changed && !m_context.prompter.confirm(
                         Prompt::yesNo(AppIdentity::title(), u"入力した問題を破棄しますか？"_s, Prompt::Answer::No)))
        return;
    StepDialog::reject();
}

void Wizard_1::createBankButtons()
{
    m_import = Controls::button(u"import_b"_s, u"ﾌｧｲﾙから追加..."_s, this);
    m_export = Controls::button(u"export_b"_s, u"ﾌｧｲﾙに書き出し..."_s, this);
    for (QPushButton* b : {m_import, m_export}) {
        b->resize(Twips::toPixels(QSize(1335, 375), this));
        grownToFit(b);
    }
    // Both buttons end up equally large: import first takes the larger of the two sizes, then
    // export copies it. Widths of 110 and 120 become 120 for both.
    m_import->resize(m_import->size().expandedTo(m_export->size()));
    m_export->resize(m_import->size());
}

void Wizard_1::loadFile(const QString& path)
{
    setWindowTitle(path + u" - 問題データー"_s);
    const QuestionSectionReader::Result result =
        QuestionSectionReader::read(path, m_context.codePage, m_context.document.RowKeyCounter);
    for (const QString& message : result.messages)
        tell(message);
    // Built apart and added in one call: an item in the live list would
    // signal a change for every text set.
    QList<QTreeWidgetItem*> items;
    items.reserve(result.rows.size());
    for (const QuestionRow& row : result.rows)
        items << newRow(row.key, row.text, row.choices);
    m_list->addTopLevelItems(items);
    // Later keys continue from the loaded ones.
    m_context.document.RowKeyCounter = result.rowKeyCounter;
    // Saved again, the file keeps the encoding it came in.
    m_context.document.Encoding = result.utf8 ? SiteEncoding::Utf8 : SiteEncoding::ShiftJis;
}

void Wizard_1::appendRow(const QString& text, const QStringList& choices)
{
    // Unlike appendQuestions(), this does not advance RowKeyCounter; the key takes the value the
    // counter has at the time of the call.
    QTreeWidgetItem* item = newRow(u"K"_s + QString::number(m_context.document.RowKeyCounter), text, choices);
    m_list->addTopLevelItem(item);
    m_list->setCurrentItem(item);
}

// Fills all choice columns: missing choices become empty texts and those beyond the last column
// are dropped. The item belongs to no list yet, so the caller must add it to m_list, which then
// owns it.
QTreeWidgetItem* Wizard_1::newRow(const QString& key, const QString& text, const QStringList& choices)
{
    QStringList texts{text};
    texts.reserve(1 + choiceColumns);
    for (int c = 1; c <= choiceColumns; ++c)
        texts << choices.value(c - 1);
    auto* item = new QTreeWidgetItem(texts);
    item->setData(0, keyRole, key);
    markFiles(item, texts);
    return item;
}

// Works on a row in the live list, so a text that differs sets m_changed through the model's
// signal. The row keeps its key.
void Wizard_1::setRow(QTreeWidgetItem* row, const QString& text, const QStringList& choices)
{
    row->setText(0, text);
    for (int c = 1; c <= choiceColumns; ++c)
        row->setText(c, choices.value(c - 1));
    // Cut to the columns shown, so a file named in a dropped choice does not mark the row.
    markFiles(row, QStringList{text} + choices.mid(0, choiceColumns));
}

// A question that shows pictures or sounds says so in the list, by a mark
// and in words.
void Wizard_1::markFiles(QTreeWidgetItem* row, const QStringList& texts)
{
    // Collects each file once, in the order of first appearance, even when several texts of the
    // row use it.
    QStringList files;
    for (const QString& text : texts) {
        for (const QString& file : QuizMedia::ownFiles(text)) {
            if (!files.contains(file))
                files << file;
        }
    }
    // Most rows show no file and had no mark: nothing to set, and no change
    // for the list to hear of.
    if (files.isEmpty() && row->toolTip(0).isEmpty())
        return;
    // With no files left, the empty values below wipe the mark of a row whose last picture or
    // sound was edited out.
    const QString shown = files.isEmpty() ? QString() : u"画像などのﾌｧｲﾙ: "_s + files.join(u", "_s);
    row->setIcon(0, files.isEmpty() ? QIcon() : QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    row->setToolTip(0, shown);
    row->setData(0, Qt::AccessibleDescriptionRole, shown);
}

// Gives one entry for each choice column, empty ones included, so gaps between choices keep their
// places.
QStringList Wizard_1::choicesOf(const QTreeWidgetItem* row) const
{
    QStringList choices;
    for (int c = 1; c <= choiceColumns; ++c)
        choices << row->text(c);
    return choices;
}

QTreeWidgetItem* Wizard_1::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void Wizard_1::tell(const QString& text)
{
    m_context.prompter.tell(Prompt::notice(AppIdentity::title(), text));
}

void Wizard_1::addQuestion()
{
    m_dai dialog(m_context, this);
    dialog.exec();
    const QuizDocument& d = m_context.document;
    // The flag decides, not the result of exec().
    if (d.QuestionDialogCancelled)
        return;
    // Skips slot 0, which QuestionDialog::accept() does not fill; the correct answer in slot 1 so
    // becomes the first choice.
    appendRow(d.HandoverQuestion, QStringList(d.HandoverChoices.begin() + 1, d.HandoverChoices.end()));
}

void Wizard_1::editQuestion()
{
    if (m_list->topLevelItemCount() == 0)
        return tell(u"編集する問題がありません"_s);
    QTreeWidgetItem* row = selectedRow();
    if (!row)
        return tell(u"編集する問題を選択して下さい"_s);
    m_dai_hen dialog(m_context, row->text(0), choicesOf(row), this);
    dialog.exec();
    const QuizDocument& d = m_context.document;
    if (d.QuestionDialogCancelled)
        return;
    // The dialog blocks this window while it runs, so the row picked before it opened is still in
    // the list.
    setRow(row, d.HandoverQuestion, QStringList(d.HandoverChoices.begin() + 1, d.HandoverChoices.end()));
}

void Wizard_1::deleteQuestion()
{
    if (m_list->topLevelItemCount() == 0)
        return tell(u"削除する問題がありません"_s);
    QTreeWidgetItem* row = selectedRow();
    if (!row)
        return tell(u"削除する問題を選択して下さい"_s);
    const QString question =
        u"問題：「"_s + Excerpt::of(row->text(0)) + u"」の削除が選択されました。\r\n\r\n削除しますか？"_s;
    if (!m_context.prompter.confirm(Prompt::yesNo(AppIdentity::title(), question)))
        return;
    // The index has to be read before the row is taken out, because it also decides the next
    // selection. Taking the item ends the list's ownership, hence the delete.
    const int index = m_list->indexOfTopLevelItem(row);
    delete m_list->takeTopLevelItem(index);
    const int count = m_list->topLevelItemCount();
    // The row that moves up into the gap is selected, or the new last one. Of five rows, deleting
    // index 1 selects index 1 again; deleting index 4 selects min(4, 3) = 3. An emptied list
    // selects nothing.
    if (count > 0)
        m_list->setCurrentItem(m_list->topLevelItem(std::min(index, count - 1)));
}

QList<ImportedQuestion> Wizard_1::questions() const
{
    QList<ImportedQuestion> questions;
    const int n = m_list->topLevelItemCount();
    questions.reserve(n);
    for (int k = 0; k < n; ++k) {
        const QTreeWidgetItem* row = m_list->topLevelItem(k);
        // The last value is the row's place counted from 1; complete() subtracts 1 to find the row
        // again.
        questions.append({row->text(0), choicesOf(row), k + 1});
    }
    return questions;
}

void Wizard_1::appendQuestions(const QList<ImportedQuestion>& questions)
{
    // A cancelled or fruitless import ends here and leaves rows and selection alone; items.last()
    // below needs at least one item.
    if (questions.isEmpty())
        return;
    // Built apart and added in one call, so a long file fills the list at once.
    QList<QTreeWidgetItem*> items;
    items.reserve(questions.size());
    for (const ImportedQuestion& q : questions) {
        // Advanced before use: with the counter at 5, two questions get the keys K6 and K7.
        ++m_context.document.RowKeyCounter;
        items << newRow(u"K"_s + QString::number(m_context.document.RowKeyCounter), q.text, q.choices);
    }
    m_list->addTopLevelItems(items);
    m_list->setCurrentItem(items.last());
}

void Wizard_1::importQuestions()
{
    appendQuestions(m_transfer.chooseAndRead(m_list->topLevelItemCount()));
}

void Wizard_1::importFile(const QString& path)
{
    appendQuestions(m_transfer.read(path, m_list->topLevelItemCount()));
}

void Wizard_1::pasteQuestions()
{
    appendQuestions(m_transfer.fromClipboard(QGuiApplication::clipboard()->text(), m_list->topLevelItemCount()));
}

void Wizard_1::exportQuestions()
{
    // The rows go out as they stand; the check made in complete() is not made here.
    m_transfer.chooseAndWrite(questions());
}

bool Wizard_1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list->viewport())
        return StepDialog::eventFilter(watched, event);
    // A dropped file is added as importQuestions() would add it, but without asking for a path.
    // Returning true keeps the event from the tree's own drop handling.
    if (DroppedFiles::handle(event, [this](const QString& file) { importFile(file); }))
        return true;
    return StepDialog::eventFilter(watched, event);
}

void Wizard_1::complete()
{
    const QList<ImportedQuestion> rows = questions();
    // An empty text means that the rows can be stored; otherwise the window stays open and
    // WizardCancelled is left as it was.
    const QString problem = QuizStore::problem(rows, QuizStore::Source::List);
    if (!problem.isEmpty()) {
        for (const ImportedQuestion& q : rows) {
            // The problem arrives only as text, so its row is found by building the message for
            // each row without a correct answer and comparing. Of several rows with the same
            // question, the first such one is selected.
            if (q.choices.value(0).isEmpty() && problem == QuizStore::emptyCorrectAnswer(q.text)) {
                m_list->setCurrentItem(m_list->topLevelItem(q.origin - 1));
                return tell(problem + u"。問題の編集で正解を入力して下さい"_s);
            }
        }
        return tell(problem);
    }
    // The order matters: the rows are stored first, then the flag reports completion, and it must
    // be cleared before accept() ends the window and the menu looks at it.
    QuizStore::store(m_context.document, rows);
    WizardCancelled = false;
    accept();
}

void Wizard_1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed again because the frame's borders and caption may get their real size only when the
    // window is shown.
    applyLayout();
}

void Wizard_1::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    applyLayout();
}

// The list and the bottom buttons follow the window's outer size. A size
// below zero, which a very small window gives, is skipped and the other
// settings are still made.
void Wizard_1::applyLayout()
{
    const QRect outer = frameGeometry();
    const QuestionListLayout l = QuestionListLayout::forOuterSize(Twips::fromPixelsX(outer.width(), this),
                                                                  Twips::fromPixelsY(outer.height(), this));
    // Width and height are set apart, so one can be skipped alone: an outer height of 1500 twips
    // gives a list height of -100, which leaves the height as it is while the width still follows.
    if (l.listWidth >= 0)
        m_list->resize(Twips::toPixelsX(l.listWidth, this), m_list->height());
    if (l.listHeight >= 0)
        m_list->resize(m_list->width(), Twips::toPixelsY(l.listHeight, this));
    m_next->move(Twips::toPixelsX(l.nextLeft, this), Twips::toPixelsY(l.nextTop, this));
    m_cancel->move(Twips::toPixelsX(l.cancelLeft, this), Twips::toPixelsY(l.cancelTop, this));
    // The bank buttons stand left of Cancel, in the same row, as far apart
    // as Cancel and Next.
    const int gap = Twips::toPixelsX(100, this);
    // Placed from right to left, as import is measured from export. With Cancel at 400, a gap of 7
    // and both buttons 110 wide, export goes to 283 and import to 166.
    m_export->move(m_cancel->x() - gap - m_export->width(), m_cancel->y());
    m_import->move(m_export->x() - gap - m_import->width(), m_cancel->y());
}
