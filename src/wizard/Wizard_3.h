#pragma once

#include "EditorContext.h"
#include "FileWriteResult.h"
#include "SiteSelection.h"

#include <QList>
#include <utility>

#include "StepDialog.h"

struct SiteFile;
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
    // The worksheet and its key, after their own overwrite question.
    FileWriteResult writeSheet() const;
    void setAddress(const QString& folder);
    SiteSelection selection() const;

    EditorContext m_context;
    QComboBox* m_drives;
    FolderList* m_folders;
    QLabel* m_address;
    // The box of each of the site's files.
    QList<std::pair<const SiteFile*, QCheckBox*>> m_boxes;
    QComboBox* m_encoding;
    // How the one-file quiz and the package play.
    QCheckBox* m_review;
    QCheckBox* m_fixedTime;
    // A worksheet to print, with its answer key, beside the site.
    QCheckBox* m_sheet;
};
