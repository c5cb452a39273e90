#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Window sizes and places are designed in twips, 1440 to the inch; this
// turns them into pixels at the screen's logical resolution and back.
class Twips
{
public:
    static int toPixelsX(int twips, const QWidget* widget);
    static int toPixelsY(int twips, const QWidget* widget);
    static int fromPixelsX(int pixels, const QWidget* widget);
    static int fromPixelsY(int pixels, const QWidget* widget);
    static QSize toPixels(QSize twips, const QWidget* widget);
    static QRect toPixels(QRect twips, const QWidget* widget);
};
