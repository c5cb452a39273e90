#pragma once

#include "EditorContext.h"
#include "SiteSelection.h"

#include "StepDialog.h"

class FolderList;
class QCheckBox;
class QComboBox;
class QLabel;

// The last step of the new-quiz flow: the folder the site is written into,
// a way to make a new folder there, and which of the site's files to write.
class Wizard_3 : public StepDialog
{
    Q_OBJECT

public:
    Wizard_3(const EditorContext& context, QWidget* parent = nullptr);

    // The output folder, always ending with exactly one separator.
    QString outputFolder() const;
    FolderList* folders() const { return m_folders; }

    void makeFolder();
    void finish();

private:
    void setAddress(const QString& folder);
    SiteSelection selection() const;

    EditorContext m_context;
    QComboBox* m_drives;
    FolderList* m_folders;
    QLabel* m_address;
    QCheckBox* m_data_js;
    QCheckBox* m_index_html;
    QCheckBox* m_Quiz_html;
    QCheckBox* m_score_html;
    QCheckBox* m_main_html;
    QCheckBox* m_end_html;
    QCheckBox* m_Check1;
};
