#pragma once
// Dialog templates are laid out in dialog units: a quarter of the average character width and an
// eighth of the character height of the dialog's font. These helpers turn them into pixels.
#include <QFont>
#include <QRect>
#include <QSize>

namespace rg {

QSize DialogBaseUnits(const QFont& font);
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);
QSize DialogUnitsToPixels(const QFont& font, int width, int height);

} // namespace rg
