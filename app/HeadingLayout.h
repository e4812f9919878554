#pragma once
// Where the texts of the profile view's heading go, on screen and on the page alike: the
// identification and the date on the first line, the data file line and the company name on the
// second. Each text keeps a place of its own: a text too long for the room beside its neighbour
// is drawn in a smaller font, the identification then over two lines, and only as a last resort
// cut short at its end ("…"). Measured on the device the heading is drawn on.
#include "app/ProfileViewLayout.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

class QPaintDevice;

namespace rg {

struct HeadingTexts {
    QString identification, date, fileLine, company;
};

struct PlacedHeadingText {
    enum class Role { Identification, Date, FileLine, Company };
    Role role = Role::Identification;
    QString text;  // as drawn: a line of the identification, or a text cut short
    QFont font;
    int x = 0;  // the reference point: left or right end on the baseline
    int baseline = 0;
    HAlign align = HAlign::Left;
    QRect bounds;  // advance by ascent plus descent, in device pixels
};

struct HeadingTextLayout {
    std::vector<PlacedHeadingText> texts;  // empty texts are left out
    bool shortened = false;                // some text was cut short: the whole texts are worth a tool tip
    int fileLineFontHeight = 1;
};

// The heading's texts in the heading rectangle h, fontHeight the heading font's height, top the
// highest row a text may use. The date and the company name are aligned right at h.right, the
// others left at h.left.
HeadingTextLayout LayoutHeadingTexts(const HeadingTexts& texts, const GraphRect& h, int fontHeight, int top,
                                     const QPaintDevice* device);

} // namespace rg
