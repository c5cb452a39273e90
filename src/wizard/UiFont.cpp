/*
 * Picks a family that can show Japanese and sets it as the application font, touching nothing when
 * the choice equals the present family.
 */
#include "UiFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

QString UiFont::familyFor(const QString& system, const QStringList& withJapanese)
{
    if (withJapanese.contains(system, Qt::CaseInsensitive))
        return system;
    for (const QString& family : {u"Yu Gothic UI"_s, u"Meiryo UI"_s}) {
        if (withJapanese.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return system;
}

void UiFont::apply(QApplication&)
{
    QFont font = QApplication::font();
    const QString family = familyFor(font.family(), QFontDatabase::families(QFontDatabase::Japanese));
    // Equal names mean that the system's font has Japanese or that neither substitute was found.
    if (family == font.family())
        return;
    // The system's size stays.
    font.setFamilies({family});
    QApplication::setFont(font);
}
