#pragma once

#include "EditorContext.h"

#include <QDialog>

class QLineEdit;

// Asks for the name of a new folder; refuses the characters no folder name
// may hold. The name is taken as typed, untrimmed, an empty one included.
class folda_Name : public QDialog
{
    Q_OBJECT

public:
    folda_Name(const EditorContext& context, QWidget* parent = nullptr);

    QString NewFolderName() const { return m_name; }
    void accept() override;

private:
    EditorContext m_context;
    QLineEdit* m_text;
    QString m_name;
};
