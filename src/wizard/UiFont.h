#pragma once

#include <QString>
#include <QStringList>

class QApplication;

// The family the editor's windows are drawn in. Windows names a UI font
// that may have no Japanese (Segoe UI on a PC set up in English); Qt then
// takes each Japanese character from some other font, and the mixed widths
// cut texts off. The UI font Windows provides for Japanese takes its place:
// Yu Gothic UI (Windows 10 and later), else Meiryo UI (Windows 7 and 8).
class UiFont
{
public:
    // The system's family when it has Japanese, else the first of the
    // Japanese UI fonts among withJapanese, else the system's all the same.
    static QString familyFor(const QString& system, const QStringList& withJapanese);
    static void apply(QApplication& app);
};
