#include "platform/qt/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace rg {

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the 52 Latin letters, rounded as dialog templates expect.
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters / 26 is twice the average width, and adding 1 before halving rounds it: 310 px gives
    // 11, then 6.
    const int x = (letters / 26 + 1) / 2;
    // Each base is kept at least 1, even for a font that measures zero.
    return QSize(x > 0 ? x : 1, metrics.height() > 0 ? metrics.height() : 1);
}

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height) {
    const QSize base = DialogBaseUnits(font);
    // Integer division truncates: with a base width of 6, 10 horizontal units give 15 px and 3
    // give 4.
    return QRect(x * base.width() / 4, y * base.height() / 8, width * base.width() / 4, height * base.height() / 8);
}

QSize DialogUnitsToPixels(const QFont& font, int width, int height) {
    const QSize base = DialogBaseUnits(font);
    return QSize(width * base.width() / 4, height * base.height() / 8);
}

} // namespace rg
