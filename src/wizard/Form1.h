#pragma once

#include "CommonDialog.h"
#include "EditorContext.h"

#include <QPointer>

#include <QWidget>
#include <memory>

class HelpWindow;
class PreviewService;

// The main window, which lives for the whole run and starts every flow: the
// new-quiz flow through the three wizard steps, and the edit flow that
// reopens a data.js, runs the first two steps and saves it again.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(const EditorContext& context, QWidget* parent = nullptr);
    ~Form1() override;

    void newQuiz();
    void editSettingsFile();
    void openHelp();
    void showVersion();
    void preview();
    // Says, once, when the code page converter cannot be used, so the author
    // learns it before any work is typed.
    void warnIfTheCodePageIsMissing();

private:
    // Shows a step modally; true when the step was completed.
    template <typename Step>
    bool runStep();

    EditorContext m_context;
    CommonDialog m_commonDialog;
    QPointer<HelpWindow> m_help;
    std::unique_ptr<PreviewService> m_preview;
    // The folder the last site of this run was written into.
    QString m_lastOutputFolder;
};
