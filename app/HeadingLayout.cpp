#include "app/HeadingLayout.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <algorithm>

namespace rg {

namespace {

using Role = PlacedHeadingText::Role;

// The smallest font a shrinking text goes down to, as a share of the heading font's height.
constexpr int kSmallestPercent = 55;
// Below this share the identification leaves one line for two.
constexpr int kTwoLinesBelowPercent = 75;

struct Measure {
    const QPaintDevice* device;
    QFontMetrics Of(const QFont& font) const {
        return device ? QFontMetrics(font, const_cast<QPaintDevice*>(device)) : QFontMetrics(font);
    }
    int Width(const QFont& font, const QString& text) const { return Of(font).horizontalAdvance(text); }
};

QFont IdentificationFont(int height) { return MakeArialFont(height, QFont::DemiBold); }
QFont SmallFont(int height) { return MakeArialFont(height, QFont::Normal, true); }

PlacedHeadingText Place(Role role, const QString& text, const QFont& font, int x, int baseline, HAlign align,
                        const Measure& m) {
    const QFontMetrics fm = m.Of(font);
    const int width = fm.horizontalAdvance(text);
    const int left = align == HAlign::Right ? x - width : x;
    return {role, text, font, x, baseline, align, QRect(left, baseline - fm.ascent(), width, fm.ascent() + fm.descent())};
}

// One line in the largest font from full down to the smallest share that fits the room; cut
// short at its end in the smallest when none does.
struct FittedLine {
    QString text;
    QFont font;
    bool shortened = false;
};
template <class MakeFont>
FittedLine FitOneLine(const QString& text, int fullHeight, int room, const MakeFont& makeFont, const Measure& m) {
    const int smallest = std::max(1, fullHeight * kSmallestPercent / 100);
    for (int h = fullHeight; h >= smallest; --h) {
        const QFont font = makeFont(h);
        if (m.Width(font, text) <= room) return {text, font, false};
    }
    const QFont font = makeFont(smallest);
    return {m.Of(font).elidedText(text, Qt::ElideRight, std::max(0, room)), font, true};
}

// The longest start of the text (broken at a blank where there is one) that fits the room.
int BreakAt(const QString& text, int room, const QFont& font, const Measure& m) {
    int best = -1;
    for (int at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        if (m.Width(font, text.left(at)) > room) break;
        best = at;
    }
    if (best > 0) return best;
    // One long word: as many characters as fit.
    int n = 0;
    while (n < text.size() && m.Width(font, text.left(n + 1)) <= room) ++n;
    return std::max(1, n);
}

} // namespace

HeadingTextLayout LayoutHeadingTexts(const HeadingTexts& t, const GraphRect& h, int fontHeight, int top,
                                     const QPaintDevice* device) {
    const Measure m{device};
    HeadingTextLayout layout;
    const int width = std::max(0, h.Width());
    const int full = std::max(1, fontHeight);
    const int gap = std::max(1, full / 2);  // between a left text and the right one beside it
    const int y = h.top + h.Height() * 45 / 100;

    // First line: the date keeps its place at the right (within half the width); the
    // identification takes the room left of it.
    int dateWidth = 0;
    if (!t.date.isEmpty()) {
        const FittedLine date = FitOneLine(t.date, full, width / 2, SmallFont, m);
        layout.shortened |= date.shortened;
        layout.texts.push_back(Place(Role::Date, date.text, date.font, h.right, y, HAlign::Right, m));
        dateWidth = layout.texts.back().bounds.width() + gap;
    }
    if (!t.identification.isEmpty()) {
        const int room = std::max(0, width - dateWidth);
        const int twoLinesBelow = std::max(1, full * kTwoLinesBelowPercent / 100);
        bool placed = false;
        for (int size = full; size > twoLinesBelow && !placed; --size) {
            const QFont font = IdentificationFont(size);
            if (m.Width(font, t.identification) > room) continue;
            layout.texts.push_back(Place(Role::Identification, t.identification, font, h.left, y, HAlign::Left, m));
            placed = true;
        }
        // Two lines, the second on the date's baseline and the first above it, in the largest
        // font that lets both fit and keeps the first below the top.
        const int smallest = std::max(1, full * kSmallestPercent / 100);
        for (int size = twoLinesBelow; size >= smallest && !placed; --size) {
            const QFont font = IdentificationFont(size);
            const QFontMetrics fm = m.Of(font);
            const int at = BreakAt(t.identification, room, font, m);
            const QString first = t.identification.left(at);
            const QString second = t.identification.mid(at).trimmed();
            const bool last = size == smallest;
            if (y - fm.lineSpacing() - fm.ascent() < top && !last) continue;
            if (fm.horizontalAdvance(second) > room && !last) continue;
            const QString shown = fm.elidedText(second, Qt::ElideRight, room);
            layout.shortened |= shown != second;
            const int firstBaseline = std::max(y - fm.lineSpacing(), top + fm.ascent());
            layout.texts.push_back(Place(Role::Identification, first, font, h.left, firstBaseline, HAlign::Left, m));
            if (!shown.isEmpty())
                layout.texts.push_back(Place(Role::Identification, shown, font, h.left, y, HAlign::Left, m));
            placed = true;
        }
    }

    // Second line: the file line shrinks one pixel at a time until it fits 80 % of the width;
    // the company name takes the room right of it.
    int fileWidth = 0;
    QFont fileFont = SmallFont(full);
    if (!t.fileLine.isEmpty()) {
        int size = full;
        while (size > 1 && m.Width(fileFont, t.fileLine) > width * 8 / 10) fileFont = SmallFont(--size);
        layout.fileLineFontHeight = size;
        fileWidth = m.Width(fileFont, t.fileLine) + gap;
    }
    FittedLine company;
    if (!t.company.isEmpty()) {
        company = FitOneLine(t.company, full, std::max(0, width - fileWidth), SmallFont, m);
        layout.shortened |= company.shortened;
    }
    // One heading font height below the first line, or as much more as keeps a rounded font's
    // letters off the line above.
    int firstLineBottom = y;
    for (const PlacedHeadingText& placed : layout.texts)
        firstLineBottom = std::max(firstLineBottom, placed.bounds.top() + placed.bounds.height());
    int secondAscent = 0;
    if (!t.fileLine.isEmpty()) secondAscent = m.Of(fileFont).ascent();
    if (!company.text.isEmpty()) secondAscent = std::max(secondAscent, m.Of(company.font).ascent());
    const int y2 = std::max(y + full, firstLineBottom + secondAscent);
    if (!t.fileLine.isEmpty())
        layout.texts.push_back(Place(Role::FileLine, t.fileLine, fileFont, h.left, y2, HAlign::Left, m));
    if (!company.text.isEmpty())
        layout.texts.push_back(Place(Role::Company, company.text, company.font, h.right, y2, HAlign::Right, m));
    return layout;
}

} // namespace rg
