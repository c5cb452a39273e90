/*
 * Builds the form for one question on a grid and carries its texts into the quiz document. A
 * derived class can fill the boxes through setTexts(). OK runs accept(), which insists on a
 * correct answer, copies each box into the hand-over values, clears the cancelled flag, calls
 * accepted() and closes the window. A picture, chosen with the button or dropped on the question's
 * box, takes one path through insertPicture(), which adds the file to the quiz and writes its tag
 * into the question.
 */
#include "QuestionDialog.h"

#include "AppIdentity.h"
#include "Controls.h"
#include "DroppedFiles.h"
#include "FileChooser.h"
#include "InputFile.h"
#include "ProgramIcon.h"
#include "Prompter.h"
#include "QuizDocument.h"
#include "QuizPictures.h"
#include "Twips.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>

#include <limits>

using namespace Qt::Literals::StringLiterals;

QuestionDialog::QuestionDialog(const EditorContext& context, const QString& name, const QString& caption,
                               QWidget* parent)
    : StepDialog(parent, Controls::fixedDialog), m_context(context)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowIcon(ProgramIcon::icon());
    // Set before the window opens, so Cancel and the close box leave it true; only accept() clears
    // it once the texts are handed over.
    m_context.document.QuestionDialogCancelled = true;

    m_quiz = new QLineEdit(this);
    m_quiz->setObjectName(u"quiz"_s);
    m_quiz->setAccessibleName(u"問題"_s);
    // Named as the list's columns name them.
    for (int i = 0; i < BoxCount; ++i) {
        m_boxes[size_t(i)] = new QLineEdit(this);
        m_boxes[size_t(i)]->setObjectName(u"select_u(%1)"_s.arg(i));
        // Box 0 holds the correct answer; the others count on from there, so box 1 is announced as
        // choice 2.
        m_boxes[size_t(i)]->setAccessibleName(i == 0 ? u"選択肢1(正解)"_s : u"選択肢%1"_s.arg(i + 1));
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(Controls::label(u"Label4"_s, u"↓\u3000問題をかく"_s, this), 0, 0, 1, 4);
    // A picture comes into the question from a file, or dropped on its box.
    m_picture = Controls::button(u"picture"_s, u"画像..."_s, this);
    m_picture->setAccessibleName(u"問題に画像を入れる"_s);
    // Push buttons in a dialog are auto-default, so without this Enter in a text box could open
    // the file chooser.
    m_picture->setAutoDefault(false);
    grid->addWidget(m_picture, 0, 4, Qt::AlignRight);
    grid->addWidget(m_quiz, 1, 0, 1, 5);
    auto* hint = Controls::label(
        u"Label1"_s, u"←ここに正解をかく(正解のみで他の選択肢を書かなかった場合は記述式問題になります)"_s, this);
    hint->setWordWrap(true);
    hint->setMinimumHeight(hint->fontMetrics().lineSpacing() * 3);
    grid->addWidget(m_boxes[0], 2, 0, Qt::AlignTop);
    grid->addWidget(hint, 2, 1, 1, 4);

    // Left column: boxes 2 to 6, numbered to their right; right column:
    // boxes 7 to 10, numbered to their left.
    const QString leftNumbers[] = {u"２"_s, u"３"_s, u"４"_s, u"５"_s, u"６"_s};
    const QString leftNames[] = {u"Label6"_s, u"Label7"_s, u"Label8"_s, u"Label9"_s, u"Label10"_s};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(m_boxes[size_t(i + 1)], 3 + i, 0);
        grid->addWidget(Controls::label(leftNames[i], leftNumbers[i], this), 3 + i, 1);
    }
    const QString rightNumbers[] = {u"７"_s, u"８"_s, u"９"_s, u"1０"_s};
    const QString rightNames[] = {u"Label11"_s, u"Label12"_s, u"Label13"_s, u"Label5"_s};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(Controls::label(rightNames[i], rightNumbers[i], this), 3 + i, 3, Qt::AlignRight);
        grid->addWidget(m_boxes[size_t(i + 6)], 3 + i, 4);
    }
    auto* others = Controls::label(u"Label3"_s, u"その他の選択肢"_s, this);
    others->setWordWrap(true);
    // One character wide plus 4 pixels: with word wrap on, the caption breaks after each character
    // and runs downwards between the two columns.
    others->setFixedWidth(others->fontMetrics().horizontalAdvance(u"選"_s) + 4);
    others->setAlignment(Qt::AlignCenter);
    grid->addWidget(others, 3, 2, 4, 1, Qt::AlignHCenter);
    grid->addWidget(Controls::label(u"Label2"_s, u"←\u3000\u3000\u3000\u3000→"_s, this), 7, 2, 1, 3, Qt::AlignLeft);

    auto* ok = Controls::button(u"ok"_s, u"OK"_s, this);
    auto* cancel = Controls::button(u"no_ok"_s, u"ｷｬﾝｾﾙ"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 8, 0, 1, 5);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(4, 1);

    QWidget* order[] = {m_quiz,     m_picture,  m_boxes[0], m_boxes[1], m_boxes[2], m_boxes[3], m_boxes[4],
                        m_boxes[5], m_boxes[6], m_boxes[7], m_boxes[8], m_boxes[9], ok,         cancel};
    // Links each widget to the one after it, so 14 entries make 13 pairs; the bound i + 1 keeps
    // order[i + 1] inside the array.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    m_quiz->installEventFilter(this);
    for (QLineEdit* box : m_boxes)
        box->installEventFilter(this);

    // At 96 dpi this is 446 by 239 pixels.
    Controls::fixSize(this, Twips::toPixels(QSize(6690, 3585), this));
    connect(ok, &QPushButton::clicked, this, &QuestionDialog::accept);
    connect(m_picture, &QPushButton::clicked, this, &QuestionDialog::choosePicture);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void QuestionDialog::setTexts(const QString& question, const QStringList& choices)
{
    m_quiz->setText(question);
    // value() gives an empty string past the end of the list, so a short list clears the remaining
    // boxes.
    for (int i = 0; i < BoxCount; ++i)
        m_boxes[size_t(i)]->setText(choices.value(i));
}

void QuestionDialog::choosePicture()
{
    // A quiz without a file path has no folder of its own yet, so the search starts in the home
    // folder.
    const QString start = m_context.document.EditPath.isEmpty() ? QDir::homePath()
                                                                : QFileInfo(m_context.document.EditPath).absolutePath();
    const std::optional<QString> path = m_context.files.openFile(
        {u"問題に入れる画像を開く"_s, u"画像 (*.png *.jpg *.jpeg *.gif *.webp *.svg *.bmp)"_s, start});
    if (path)
        insertPicture(*path);
}

void QuestionDialog::insertPicture(const QString& path)
{
    const auto tell = [&](const QString& text) { m_context.prompter.tell(Prompt::notice(AppIdentity::title(), text)); };
    const QString shown = QDir::toNativeSeparators(path);
    // The file is checked for being an image, then read, and only then added, so a refused file
    // leaves both the quiz and the question as they were.
    if (!QMimeDatabase().mimeTypeForFile(path).name().startsWith(u"image/"_s))
        return tell(u"「%1」は画像のﾌｧｲﾙではありません"_s.arg(shown));
    const InputFile::Result input = InputFile::read(path);
    if (!input.ok())
        return tell(input.error);
    const QString added = QuizPictures::add(m_context.document, QFileInfo(path).fileName(), input.bytes);
    // The tag is built from the name that add() returns, not from the file's own name.
    m_quiz->insert(QuizPictures::imageTag(added));
    m_quiz->setFocus();
}

bool QuestionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A picture file dragged onto the question's box is put in, not its name.
    if (watched == m_quiz && DroppedFiles::handle(event, [this](const QString& file) { insertPicture(file); }))
        return true;
    // The cast below is valid only for focus events, hence the type check first. The selection is
    // made before the box handles the event, which is then passed on as usual.
    if (event->type() == QEvent::FocusIn) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            box->selectAll();
    }
    return StepDialog::eventFilter(watched, event);
}

void QuestionDialog::accept()
{
    // Returning here keeps the window open with the texts in it. Only a wholly empty box is
    // refused: a space counts as an answer, and the question itself is not checked.
    if (m_boxes[0]->text().isEmpty()) {
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), u"正解の記入は必須です"_s));
        return;
    }
    QuizDocument& d = m_context.document;
    d.HandoverQuestion = m_quiz->text();
    // Slots are shifted by one: box 0, the correct answer, goes to slot 1 and box 9 to slot 10.
    // Slot 0 is not written, and the readers in Wizard_1 skip it.
    for (int i = 0; i < BoxCount; ++i)
        d.HandoverChoices[size_t(i + 1)] = m_boxes[size_t(i)]->text();
    d.QuestionDialogCancelled = false;
    // Runs after the hand-over values are complete and before the window closes, so an override
    // can rely on them.
    accepted();
    QDialog::accept();
}
