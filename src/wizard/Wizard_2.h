#pragma once

#include "EditorContext.h"
#include "QuizSettings.h"

#include "StepDialog.h"

#include <array>

class QComboBox;
class QLineEdit;
class UpDown;

// The second wizard step: every setting of the quiz besides its questions.
// It starts from the built-in defaults, or in the edit flow from the chosen
// file; on completion the paths are checked and the settings stored, the
// free texts escaped.
class Wizard_2 : public StepDialog
{
    Q_OBJECT

public:
    Wizard_2(const EditorContext& context, QWidget* parent = nullptr);

    void complete();

private:
    void buildBasicSettings(QWidget* half);
    void buildCommentSettings(QWidget* half);
    void showFields(const QuizSettings& fields);
    QuizSettings typed() const;
    // The message for the first path field with a character a page cannot
    // take, or nothing.
    QString pathProblem() const;

    EditorContext m_context;
    std::array<QLineEdit*, 7> m_S_tei{};
    UpDown* m_upDown1 = nullptr;
    UpDown* m_upDown2 = nullptr;
    std::array<QComboBox*, 2> m_combo{};
    QLineEdit* m_maeComment = nullptr;
    std::array<QLineEdit*, 11> m_rank{};
    QLineEdit* m_atoComment = nullptr;
    QLineEdit* m_mark1 = nullptr;
    QLineEdit* m_mark2 = nullptr;
};
