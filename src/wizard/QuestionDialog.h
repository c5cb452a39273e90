#pragma once

#include "EditorContext.h"

#include "StepDialog.h"
#include <QStringList>

#include <array>

class QLineEdit;
class QPushButton;

// One question with its correct answer and up to nine other choices. On OK
// the texts go, exactly as typed and gaps included, into the hand-over
// values of the quiz document; the question list copies them from there.
class QuestionDialog : public StepDialog
{
    Q_OBJECT

public:
    static constexpr int BoxCount = 10;

    void accept() override;
    // Puts the picture into the quiz and its tag at the question's cursor;
    // a file that is no picture or cannot be read is told.
    void insertPicture(const QString& path);

protected:
    QuestionDialog(const EditorContext& context, const QString& name, const QString& caption, QWidget* parent);

    void setTexts(const QString& question, const QStringList& choices);
    // What the OK of this dialog does besides handing over.
    virtual void accepted() {}
    // A box that gets the focus from the keyboard or as the dialog opens
    // has its text selected, so typing replaces what was filled in; a click
    // puts the cursor where it was clicked.
    bool eventFilter(QObject* watched, QEvent* event) override;

    EditorContext m_context;

private:
    void choosePicture();

    QLineEdit* m_quiz;
    QPushButton* m_picture;
    std::array<QLineEdit*, BoxCount> m_boxes;
};
