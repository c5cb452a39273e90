/*
 * Converts by one proportion, using the widget's logical resolution at the time of the call, with
 * separate values across and down.
 */
#include "Twips.h"

#include <QWidget>

#include <cmath>

namespace {

constexpr double twipsPerInch = 1440.0;

int scale(int value, double from, double to)
{
    // Rounds to the nearest whole number: 1335 twips at 96 dpi give 89 pixels. A round trip can
    // drift: 100 twips become 7 pixels, which are 105 twips.
    return int(std::lround(value * to / from));
}

} // namespace

int Twips::toPixelsX(int twips, const QWidget* widget)
{
    return scale(twips, twipsPerInch, widget->logicalDpiX());
}

int Twips::toPixelsY(int twips, const QWidget* widget)
{
    return scale(twips, twipsPerInch, widget->logicalDpiY());
}

int Twips::fromPixelsX(int pixels, const QWidget* widget)
{
    return scale(pixels, widget->logicalDpiX(), twipsPerInch);
}

int Twips::fromPixelsY(int pixels, const QWidget* widget)
{
    return scale(pixels, widget->logicalDpiY(), twipsPerInch);
}

QSize Twips::toPixels(QSize twips, const QWidget* widget)
{
    return {toPixelsX(twips.width(), widget), toPixelsY(twips.height(), widget)};
}

QRect Twips::toPixels(QRect twips, const QWidget* widget)
{
    return {toPixelsX(twips.x(), widget), toPixelsY(twips.y(), widget), toPixelsX(twips.width(), widget),
            toPixelsY(twips.height(), widget)};
}
