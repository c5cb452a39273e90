/*
 * Shows the quiz settings as an editable form and puts them back into the document when the author
 * goes on. The constructor builds both halves, then fills them through showFields, either from the
 * defaults or from what was read of the file at EditPath. The widgets hold the working state from
 * then on, and the document's settings stay untouched until complete has found no problem in the
 * paths. complete copies the combo box positions into two hidden text boxes first, because typed
 * gathers its values from the text boxes alone.
 */
#include "Wizard_2.h"

#include "AppIdentity.h"
#include "Controls.h"
#include "ProgramIcon.h"
#include "Prompter.h"
#include "QuizDocument.h"
#include "QuizStore.h"
#include "SettingsSectionReader.h"
#include "Twips.h"
#include "UpDown.h"
#include "WizardCancelled.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {} // namespace

Wizard_2::Wizard_2(const EditorContext& context, QWidget* parent)
    : StepDialog(parent, Controls::fixedDialog), m_context(context)
{
    setObjectName(u"Wizard_2"_s);
    setWindowTitle(u"ｸｲｽﾞ制作ｳｲｻﾞｰﾄﾞ(2)\u3000-ｸｲｽﾞ設定-"_s);
    setWindowIcon(ProgramIcon::icon());

    auto* left = new QWidget(this);
    auto* right = new QWidget(this);
    // Both builders create the widgets behind pointers that start out null, so they have to run
    // before the spinners are described, the tab order is chained and showFields writes into the
    // boxes.
    buildBasicSettings(left);
    buildCommentSettings(right);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* cancel = Controls::button(u"Command1"_s, u"ｷｬﾝｾﾙ"_s, this);
    auto* next = Controls::button(u"next_b"_s, u">>\u3000次へ"_s, this);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(next);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left, 1);
    layout->addWidget(line);
    layout->addWidget(right, 1);
    layout->addLayout(buttons);
    // A twip is 1/1440 inch, so at 96 dpi 15 of them make a pixel and the form comes to 770 by 290
    // pixels.
    Controls::fixSize(this, Twips::toPixels(QSize(11550, 4350), this));

    // Tab follows the screen: the basic settings top to bottom, then the
    // comment settings, then the two buttons.
    m_upDown1->describe(u"最終問題数"_s);
    m_upDown2->describe(u"制限時間"_s);
    // The hidden boxes 1 and 5 are left out, since they cannot take the focus; the combo boxes
    // hold their places in the order.
    QList<QWidget*> order{m_S_tei[0]};
    order << m_upDown1->arrows() << m_combo[0] << m_S_tei[2] << m_upDown2->arrows() << m_S_tei[3] << m_S_tei[4]
          << m_combo[1] << m_S_tei[6] << m_maeComment;
    for (QLineEdit* rank : m_rank)
        order << rank;
    order << m_atoComment << m_mark1 << m_mark2 << cancel << next;
    Controls::chainTabs(order);

    connect(next, &QPushButton::clicked, this, &Wizard_2::complete);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Without an EditPath the defaults are shown as they are. With one they are handed to the
    // reader and replaced by the fields it returns; its messages are told one by one, but none of
    // them keeps the form from opening.
    QuizSettings fields = QuizSettings::defaults();
    const QString& path = m_context.document.EditPath;
    if (!path.isEmpty()) {
        setWindowTitle(path + u" - 設定データー"_s);
        const SettingsSectionReader::Result result = SettingsSectionReader::read(path, m_context.codePage, fields);
        for (const QString& message : result.messages)
            m_context.prompter.tell(Prompt::notice(AppIdentity::title(), message));
        fields = result.fields;
    }
    showFields(fields);
}

// The index of a box is its meaning throughout: 0 the number of questions, 1 the time limit
// switch, 2 the seconds, 3 and 4 the timer images, 5 what is shown of the last answer, 6 the
// return path. showFields, pathProblem and typed rely on the same numbers, so a change here has to
// be made in all of them.
void Wizard_2::buildBasicSettings(QWidget* half)
{
    for (int i = 0; i < 7; ++i)
        m_S_tei[size_t(i)] = Controls::textBox(u"S_tei(%1)"_s.arg(i), half);
    // The drop-down lists stand in for S_tei(1) and S_tei(5), which only
    // carry their positions between loading and storing.
    m_S_tei[1]->hide();
    m_S_tei[5]->hide();
    m_upDown1 = new UpDown(u"UpDown1"_s, m_S_tei[0], 1, QuizDocument::QuestionCapacity, half);
    m_upDown2 = new UpDown(u"UpDown2"_s, m_S_tei[2], 1, 100, half);
    m_combo[0] = new QComboBox(half);
    m_combo[0]->setObjectName(u"Combo1(0)"_s);
    // The position of an entry is the value that gets stored, and the digit in its text repeats
    // it. New entries belong at the end; reordering would give settings already saved another
    // meaning.
    m_combo[0]->addItems({u" 0 - 時間制限なし "_s, u" 1 - 時間制限あり "_s});
    m_combo[1] = new QComboBox(half);
    m_combo[1]->setObjectName(u"Combo1(1)"_s);
    m_combo[1]->addItems({u" 0 - 正誤及び正解の表示 "_s, u" 1 - 正誤のみ表示 "_s, u" 2 - 両非表示 "_s});

    // The row layout is returned without a parent; addLayout on the grid takes it over, so it must
    // not be deleted here. The box is kept to 900 twips, 60 pixels at 96 dpi, and the stretch
    // keeps the spinner right beside it.
    auto withSpinner = [half](QLineEdit* edit, UpDown* spinner) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        edit->setMaximumWidth(Twips::toPixelsX(900, half));
        row->addWidget(edit);
        row->addWidget(spinner);
        row->addStretch();
        return row;
    };

    auto* grid = new QGridLayout(half);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Controls::label(QString(), u"基本設定"_s, half), 0, 0, 1, 2);
    grid->addWidget(Controls::labelFor(m_S_tei[0], u"最終問題数"_s, half), 1, 0);
    grid->addLayout(withSpinner(m_S_tei[0], m_upDown1), 1, 1);
    grid->addWidget(Controls::labelFor(m_combo[0], u"時間制限の設定"_s, half), 2, 0);
    grid->addWidget(m_combo[0], 2, 1);
    grid->addWidget(Controls::labelFor(m_S_tei[2], u"制限時間の設定 (秒)"_s, half), 3, 0);
    grid->addLayout(withSpinner(m_S_tei[2], m_upDown2), 3, 1);
    grid->addWidget(Controls::labelFor(m_S_tei[3], u"タイマーに使用する画像のパス(残り時間)"_s, half), 4, 0, 1, 2);
    grid->addWidget(m_S_tei[3], 5, 0, 1, 2);
    grid->addWidget(Controls::labelFor(m_S_tei[4], u"タイマーに使用する画像のパス(消費時間)"_s, half), 6, 0, 1, 2);
    grid->addWidget(m_S_tei[4], 7, 0, 1, 2);
    grid->addWidget(Controls::labelFor(m_combo[1],
                                       u"前問題の正誤 (○or×)\n\u3000\u3000\u3000\u3000\u3000および、正解の表示設定"_s,
                                       half, u"Label6"_s),
                    8, 0);
    grid->addWidget(m_combo[1], 8, 1);
    grid->addWidget(Controls::labelFor(m_S_tei[6], u"戻り先のパス"_s, half), 9, 0);
    grid->addWidget(m_S_tei[6], 9, 1);
    // Row 10 holds nothing and takes up the spare height, which keeps the rows above it together
    // at the top.
    grid->setRowStretch(10, 1);
}

void Wizard_2::buildCommentSettings(QWidget* half)
{
    m_maeComment = Controls::textBox(u"mae_comment"_s, half);
    m_atoComment = Controls::textBox(u"ato_comment"_s, half);
    m_mark1 = Controls::textBox(u"mark1"_s, half);
    m_mark2 = Controls::textBox(u"mark2"_s, half);
    // In the order of m_rank and of QuizSettings::comment: entry 0 is the text for 100%, entry 1
    // for the nineties, and so on down to entry 10 for a single digit.
    const QString rankLabels[] = {u"正解率100%"_s, u"90%台"_s, u"80%台"_s, u"70%台"_s, u"60%台"_s, u"50%台"_s,
                                  u"40%台"_s,      u"30%台"_s, u"20%台"_s, u"10%台"_s, u"1桁台"_s};

    // The rank boxes stand in rows of three, four and four, each with its label.
    auto* ranks = new QGridLayout;
    // Row r takes the boxes from rowStarts[r] up to, but not including, rowStarts[r + 1]; the last
    // bound, 11, is the size of m_rank. Each box uses two columns: box 5 lies in row 1, so its
    // label goes to column (5 - 3) * 2 = 4 and the box itself to column 5.
    const int rowStarts[] = {0, 3, 7, 11};
    for (int r = 0; r < 3; ++r) {
        for (int i = rowStarts[r]; i < rowStarts[r + 1]; ++i) {
            m_rank[size_t(i)] = Controls::textBox(u"rank(%1)"_s.arg(i), half);
            const int column = (i - rowStarts[r]) * 2;
            ranks->addWidget(Controls::labelFor(m_rank[size_t(i)], rankLabels[i], half), r, column, Qt::AlignRight);
            // The visible label is only the band, such as 90%台, so the accessible name puts the
            // heading of the group in front of it.
            m_rank[size_t(i)]->setAccessibleName(u"ランク内容 "_s + rankLabels[i]);
            ranks->addWidget(m_rank[size_t(i)], r, column + 1);
        }
    }

    auto* grid = new QGridLayout(half);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Controls::label(QString(), u"コメント設定"_s, half), 0, 0, 1, 2);
    grid->addWidget(Controls::labelFor(m_maeComment, u"前置きコメント"_s, half), 1, 0);
    grid->addWidget(m_maeComment, 1, 1);
    grid->addWidget(Controls::label(QString(), u"ランク内容"_s, half), 2, 0, 1, 2);
    grid->addLayout(ranks, 3, 0, 1, 2);
    grid->addWidget(Controls::labelFor(m_atoComment, u"後置きコメント"_s, half), 4, 0);
    grid->addWidget(m_atoComment, 4, 1);
    grid->addWidget(Controls::labelFor(m_mark1, u"グラフのマーク\u3000その１"_s, half), 5, 0);
    grid->addWidget(m_mark1, 5, 1);
    grid->addWidget(Controls::labelFor(m_mark2, u"グラフのマーク\u3000その２"_s, half), 6, 0);
    grid->addWidget(m_mark2, 6, 1);
    grid->setRowStretch(7, 1);
}

void Wizard_2::showFields(const QuizSettings& read)
{
    // Numbers are brought into the spinners' ranges at once, so box and
    // spinner agree, and a list position that is none falls back.
    const QuizSettings fields = read.withNumbersInRange();
    // Listed by the index of the box each goes into; timeC and ans land in the hidden boxes 1 and
    // 5 as well as in the combo boxes below.
    const QString basic[] = {fields.EndQ_N, fields.timeC, fields.Max_T, fields.imgN,
                             fields.imgN2,  fields.ans,   fields.B_pass};
    for (int i = 0; i < 7; ++i)
        m_S_tei[size_t(i)]->setText(basic[i]);
    m_upDown1->setValue(fields.EndQ_N.toInt());
    m_upDown2->setValue(fields.Max_T.toInt());
    m_combo[0]->setCurrentIndex(fields.timeC.toInt());
    m_combo[1]->setCurrentIndex(fields.ans.toInt());

    m_maeComment->setText(fields.msg);
    for (size_t i = 0; i < m_rank.size(); ++i)
        m_rank[i]->setText(fields.comment[i]);
    m_atoComment->setText(fields.msg2);
    m_mark1->setText(fields.tM);
    m_mark2->setText(fields.fM);
}

QString Wizard_2::pathProblem() const
{
    // Only the three path fields are filled in, straight from the boxes, so the check is made on
    // the text as typed, before it is prepared for storing.
    QuizSettings addresses;
    addresses.imgN = m_S_tei[3]->text();
    addresses.imgN2 = m_S_tei[4]->text();
    addresses.B_pass = m_S_tei[6]->text();
    return addresses.addressProblem();
}

// Reads the texts exactly as they stand in the boxes. The values for timeC and ans come from the
// hidden boxes, which keep the positions last loaded until complete brings them up to date.
QuizSettings Wizard_2::typed() const
{
    QuizSettings s;
    s.EndQ_N = m_S_tei[0]->text();
    s.timeC = m_S_tei[1]->text();
    s.Max_T = m_S_tei[2]->text();
    s.imgN = m_S_tei[3]->text();
    s.imgN2 = m_S_tei[4]->text();
    s.ans = m_S_tei[5]->text();
    s.B_pass = m_S_tei[6]->text();
    s.msg = m_maeComment->text();
    for (size_t i = 0; i < m_rank.size(); ++i)
        s.comment[i] = m_rank[i]->text();
    s.msg2 = m_atoComment->text();
    s.tM = m_mark1->text();
    s.fM = m_mark2->text();
    return s;
}

void Wizard_2::complete()
{
    // Checked before anything is changed: on a problem the form stays open with all that was
    // typed, and the document keeps its old settings.
    const QString problem = pathProblem();
    if (!problem.isEmpty()) {
        m_context.prompter.tell(Prompt::notice(AppIdentity::title(), problem));
        return;
    }
    // This has to come before typed. With the entry " 1 - 時間制限あり " chosen, box 1 becomes "1", and
    // that is what typed returns as timeC.
    m_S_tei[1]->setText(QString::number(m_combo[0]->currentIndex()));
    m_S_tei[5]->setText(QString::number(m_combo[1]->currentIndex()));
    m_context.document.QuizSettings = QuizStore::storedSettings(typed());
    // Cleared before accept closes the form, so that code running after the close already finds it
    // false.
    WizardCancelled = false;
    accept();
}
