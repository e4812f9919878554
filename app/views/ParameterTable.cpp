/*
 * Sizes a grid of parameter cells from the available width and the document's selected rows, then
 * draws two description lines, a rule and every cell column by column. LayoutParameterTable fixes
 * the column width, gap, row height and rows per column. DrawParameterTable hands that layout to a
 * TableDrawer, whose Next walks the grid so that each row kind (asphere, parameter, bearing ratio,
 * Htp) takes one or two grid rows. Each drawn cell records its name, value and unit boxes in the
 * layout's cells, and DrawParameterTable returns that layout to its caller.
 */
#include "app/views/ParameterTable.h"

#include "analysis/document/RugolithDoc.h"
#include "app/views/ParameterCells.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace rg {

// Pulls the count into the bounds from ParameterTable.h: 0 becomes 1 and 20 becomes 16.
int ClampParameterColumns(int columns) { return std::clamp(columns, kMinParameterColumns, kMaxParameterColumns); }

ParameterTableLayout LayoutParameterTable(int width, const CRugolithDoc& doc, int columns) {
    ParameterTableLayout l;
    l.columns = ClampParameterColumns(columns);
    const int c = l.columns;
    // c columns of width w and c + 1 gaps of w / 3 fill the width: c w + (c + 1) w / 3 = width.
    // For width 1000 and 2 columns, 1000 / (1 + 2) gives w = 333, a gap of 111 and a row height of
    // 47. A negative width gives 0.
    l.columnWidth = std::max(0, static_cast<int>(std::max(0, width) / ((c + 1) * 0.3333333333333333 + c)));
    l.gap = l.columnWidth / 3;
    l.rowHeight = l.columnWidth / 7;
    // The counts are clamped, so the loop below reads no more than kParameterCapacity entries and
    // a negative count adds no rows.
    const int parameters = std::clamp(doc.WorkingParameterCount, 0, kParameterCapacity);
    const int ratios = std::clamp(doc.SelectedBearingRatioCount, 0, 2 * kBearingRatioRows);
    const int htps = std::clamp(doc.SelectedHtpCount, 0, 2 * kHtpRows);
    // Each bearing-ratio and Htp cell takes two grid rows. Each parameter takes one, plus one more
    // for a two-row name, which the loop below counts.
    int n = parameters + 2 * (ratios + htps);
    // Form removal type 6 is the case in which DrawParameterTable draws asphere rows; the layout
    // reserves AsphereResultRowCount plus six one-row cells for them.
    if (doc.FormRemovalType == 6) n += AsphereResultRowCount(doc) + 6;
    for (int i = 0; i < parameters; ++i)
        if (IsTwoRowName(doc.WorkingParameters[static_cast<std::size_t>(i)].Name)) ++n;
    l.rowCount = n;
    // Rows are spread with a ceiling: 10 rows in 3 columns give 4 per column, and the last column
    // holds 2.
    l.rowsPerColumn = (n + c - 1) / c;
    // Three rows above the grid hold the description lines and the rule; the remaining one and a
    // half rows lie below the last row.
    l.height = l.rowHeight * (l.rowsPerColumn + 4) + l.rowHeight / 2;
    return l;
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Places the cells of the table and draws them; one per drawing.
class TableDrawer {
public:
    // Keeps a reference to the caller's layout, so the cells pushed in AlignedValue land in the
    // layout that DrawParameterTable returns. The display unit is read once from the document.
    TableDrawer(QPainter& painter, const GraphRect& r, const CRugolithDoc& doc, ParameterTableLayout& layout,
                bool printing, int lineWidth)
        : p_(painter), r_(r), doc_(doc), l_(layout), printing_(printing), lineWidth_(lineWidth),
          metric_(doc.Metric) {
        // The cell font is 75% of the row height, the same size CellFontHeight gives. zeroWidth_
        // is the width of one digit in that font. Decimal points move left in steps of this width,
        // and it is also the minimum clearance between name, value and unit.
        cellFont_ = MakeArialFont(std::max(1, layout.rowHeight * 75 / 100));
        zeroWidth_ = QFontMetrics(cellFont_, p_.device()).horizontalAdvance(QLatin1Char('0'));
    }

    // Asphere rows are always black and do not advance the alternation, so the first parameter row
    // still starts black.
    void AsphereRow(const AsphereRow& row) {
        rowColour_ = QColor(0, 0, 0);
        Plain(row.entry, row.exponentForm, Next(1));
    }

    // Each parameter row flips the text colour between black and grey through alternation_,
    // however many grid rows it takes.
    void ParameterRow(const ParameterEntry& e) {
        SetAlternatingColour();
        // Wseg takes two grid rows, but its first row goes through the plain-cell rules. Its
        // annotation is drawn in black with no note.
        if (e.Name == "Wseg") {
            const Cell c = Next(2);
            Plain(e, false, c);
            SetPen(QColor(0, 0, 0));
            FitAnnotation(Q(AnnotationText(e.Name, doc_, metric_)), QString(), c.left, c.bottom, c.right);
        } else if (IsTwoRowName(e.Name)) {
            const Cell c = Next(2);
            // Only the shown value is converted. The tolerance test below keeps the record's
            // metric value and metric limits, so a highlight does not depend on the display unit.
            const double value = metric_ ? e.Value : e.Value * e.InchFactor;
            const std::string& unit = metric_ ? e.MetricUnit : e.InchUnit;
            TwoRow(c, e.Name, e.Computed, value, AnnotatedCellPrecision(e, metric_),
                   AnnotatedCellExponentPrecision(e, metric_), unit,
                   IsOutOfTolerance(doc_.HighlightOutOfTolerance, e.Computed, e.Toleranced, e.BilateralTol, e.Value,
                                    e.MetricUpperTolLimit, e.MetricLowerTolLimit) &&
                       e.HighlightIfOut,
                   AnnotationText(e.Name, doc_, metric_), UncomputedNote(e, doc_));
        } else {
            Plain(e, false, Next(1));
        }
        ++alternation_;
    }

    void BearingRatioRow(const BearingRatioEntry& e) {
        SetAlternatingColour();
        const bool out = IsOutOfTolerance(doc_.HighlightOutOfTolerance, e.Computed, e.Toleranced, e.BilateralTol, e.Value,
                                          e.MetricUpperTolLimit, e.MetricLowerTolLimit) &&
                         e.HighlightIfOut;
        // Bearing ratios are percentages: there is no unit conversion, and they show two decimals
        // in either display.
        TwoRow(Next(2), e.Label, e.Computed, e.Value, 2, 2, "%", out, BearingRatioAnnotation(e, metric_), {});
        ++alternation_;
    }

    void HtpRow(const HtpEntry& e) {
        SetAlternatingColour();
        const bool out = IsOutOfTolerance(doc_.HighlightOutOfTolerance, e.Computed, e.Toleranced, e.BilateralTol, e.Value,
                                          e.UpperTolLimitUM, e.LowerTolLimitUM) &&
                         e.HighlightIfOut;
        // Htp values are held in microns. Inch display multiplies by microinches per micron and
        // shows two decimals instead of three, while the limits are still compared in microns.
        const double value = metric_ ? e.Value : e.Value * kViewMicroInchPerMicron;
        const int precision = metric_ ? 3 : 2;
        TwoRow(Next(2), e.Label, e.Computed, value, precision, precision, metric_ ? "\u00B5m" : "\u00B5in", out,
               HtpAnnotation(e), {});
        ++alternation_;
    }

private:
    struct Cell {
        int left, top, right, bottom;  // the first row
        int rows;
    };

    // The next cell of the grid, with its separator; a new column starts once a column is full.
    Cell Next(int rows) {
        // Columns begin after column_ + 1 gaps. With width 333 and gap 111, the second column
        // starts at left + 333 + 222 = left + 555.
        const int x = r_.left + column_ * l_.columnWidth + (column_ + 1) * l_.gap;
        // The first three rows are kept for the description lines and the rule that
        // DrawParameterTable draws.
        const int y = r_.top + (row_ + 3) * l_.rowHeight;
        const Cell c{x, y, x + l_.columnWidth, y + l_.rowHeight, rows};
        // The grey separator sits in the middle of the gap to the right and spans all the rows of
        // the cell. The last column has none.
        if (column_ + 1 < l_.columns) {
            QPen pen(QColor(192, 192, 192));
            pen.setWidth(lineWidth_);
            p_.setPen(pen);
            const int sx = x + l_.columnWidth + l_.gap / 2;
            p_.drawLine(sx, y, sx, y + rows * l_.rowHeight);
        }
        row_ += rows;
        // A column is full once row_ reaches rowsPerColumn. A two-row cell starting on a column's
        // last row is still placed there whole, and the next cell opens the next column.
        if (row_ >= l_.rowsPerColumn) {
            row_ = 0;
            ++column_;
        }
        return c;
    }

    // The baseline sits a quarter of the row height above the bottom: in a 47-pixel row it is 11
    // pixels above.
    int Baseline(const Cell& c) const { return c.bottom - (c.bottom - c.top) * 25 / 100; }

    void SetAlternatingColour() { rowColour_ = (alternation_ % 2 == 0) ? QColor(0, 0, 0) : kAlternateRowColour; }
    void SetPen(const QColor& colour) { p_.setPen(colour); }

    // Fills the highlight behind the first row; the text of the cell is then white.
    void Highlight(const Cell& c) {
        const int width = c.right - c.left;
        const int height = c.bottom - c.top;
        // The fill reaches 5% of the cell width past each side. When printing, its top is lowered
        // by 5% of the row height.
        const int e = width * 5 / 100;
        const int top = printing_ ? c.top + height * 5 / 100 : c.top;
        p_.fillRect(QRect(c.left - e, top, width + 2 * e, c.bottom - top), kHighlightColour);
    }

    void AlignedValue(int nameX, int decimalX, int right, int baseline, const std::string& name, bool computed,
                      double value, int precision, int exponentPrecision, const std::string& unit, bool exponent) {
        p_.setFont(cellFont_);
        ParameterTableLayout::CellTexts cell{name, {}, {}, {}};
        const QString nameText = Q(name);
        DrawAlignedText(p_, nameX, baseline, nameText, HAlign::Left, VAlign::Baseline);
        cell.nameBox = TextBox(nameText, nameX, baseline);
        const QString unitText = Q(unit);
        DrawAlignedText(p_, right, baseline, unitText, HAlign::Right, VAlign::Baseline);
        // A unit box is recorded only for non-empty unit text; otherwise the QRect stays empty, as
        // the layout's comment describes.
        if (!unitText.isEmpty()) cell.unitBox = TextBox(unitText, right - TextWidth(p_, unitText), baseline);
        if (computed) {
            // Decimal points line up; a value too long for its place moves left, never nearer
            // the name than a digit's width; where even the room between the name and the unit is
            // too narrow, a value of many digits is written in exponent form and any other shrinks,
            // so that it never runs into them.
            const int from = nameX + TextWidth(p_, nameText) + std::max(1, zeroWidth_);
            const int to = right - TextWidth(p_, unitText) - std::max(1, zeroWidth_ / 2);
            // FitCellValue picks fixed or exponent text for the room between from and to,
            // measuring it in the painter's current cell font.
            const std::string text = FitCellValue(value, precision, exponent, exponentPrecision, to - from,
                                                  [&](const std::string& t) { return TextWidth(p_, Q(t)); });
            // The lead is clamped to the text length so that substr stays in range. Its width is
            // how far left of decimalX the text begins.
            const int lead = std::min(DecimalLeadCount(text), static_cast<int>(text.size()));
            const int leadWidth = TextWidth(p_, Q(text.substr(0, static_cast<std::size_t>(lead))));
            const QString valueText = Q(text);
            // Example: decimalX 190 and a lead "12" of 14 pixels start the text at 176. If the
            // text's end passes to, it shifts left, but never left of from; FitValue then shrinks
            // whatever still overflows.
            int left = decimalX - leadWidth;
            const int width = TextWidth(p_, valueText);
            if (left + width > to) left = to - width;
            left = std::max(left, from);
            cell.valueBox = FitValue(valueText, left, baseline, to);
        }
        // Every cell, computed or not, adds one entry in drawing order. An uncomputed cell keeps
        // an empty value box.
        l_.cells.push_back(std::move(cell));
    }

    QRect TextBox(const QString& text, int left, int baseline) const {
        const QFontMetrics fm(p_.font(), p_.device());
        // The box spans the ascent plus descent of the painter's current font, so a call made
        // while FitValue has the font shrunk measures the smaller text.
        return QRect(left, baseline - fm.ascent(), fm.horizontalAdvance(text), fm.ascent() + fm.descent());
    }

    // A number from x on the baseline, in the cell font or, where it would pass maxRight, a
    // smaller one (down to half of it); numbers are never cut. Where it went.
    QRect FitValue(const QString& text, int x, int baseline, int maxRight) {
        const QFont font = p_.font();
        const int room = std::max(0, maxRight - x);
        const int height = CellFontHeight();
        // Each step measures in the font just set, starting with the cell font. At half the cell
        // height the loop stops, and the text is drawn even if it is wider than the room.
        for (int h = height - 1; TextWidth(p_, text) > room && h >= std::max(1, height / 2); --h)
            p_.setFont(MakeArialFont(h));
        DrawAlignedText(p_, x, baseline, text, HAlign::Left, VAlign::Baseline);
        const QRect box = TextBox(text, x, baseline);
        p_.setFont(font);
        return box;
    }

    // The second row of a two-row cell, from x to at most maxRight: the annotation and the note
    // after it in the cell font, or a little smaller; where that is still too wide, on two lines
    // of a smaller font inside the row (the note on the second line), each elided at its end if
    // it must.
    void FitAnnotation(const QString& annotation, const QString& note, int x, int rowTop, int maxRight) {
        const int room = std::max(0, maxRight - x);
        const int height = CellFontHeight();
        const QString whole = annotation + note;
        // Single-line annotations sit on a baseline 75% of the way down the second row.
        const int baseline = rowTop + l_.rowHeight * 75 / 100;
        // Tries sizes from the cell font down to 75% of it, one pixel at a time. The first size at
        // which annotation and note fit together is drawn, and the cell font is restored.
        for (int h = height; h >= std::max(1, height * 75 / 100); --h) {
            p_.setFont(h == height ? cellFont_ : MakeArialFont(h));
            if (TextWidth(p_, whole) <= room) {
                DrawAlignedText(p_, x, baseline, whole, HAlign::Left, VAlign::Baseline);
                p_.setFont(cellFont_);
                return;
            }
        }
        // Two lines: the note goes on its own line; a single long text breaks at the last blank
        // that lets its first line fit.
        p_.setFont(MakeArialFont(std::max(1, l_.rowHeight * 48 / 100)));
        // The note is trimmed of its leading blanks, so "  - no void under the ball" becomes a
        // second line starting with "-".
        QString first = annotation, second = note.trimmed();
        if (second.isEmpty()) {
            first = whole;
            // Spaces are tried from the last one backwards, so the first line is the longest
            // prefix that fits. A prefix of only blanks stops the search, and the whole text then
            // stays on the first line, elided.
            for (int at = whole.lastIndexOf(QLatin1Char(' ')); at > 0; at = whole.lastIndexOf(QLatin1Char(' '), at - 1)) {
                if (whole.left(at).trimmed().isEmpty()) break;
                if (TextWidth(p_, whole.left(at)) <= room) {
                    first = whole.left(at);
                    second = whole.mid(at + 1);
                    break;
                }
            }
        }
        const QFontMetrics fm(p_.font(), p_.device());
        // Each line is elided at its end to the room, so neither line passes maxRight.
        DrawAlignedText(p_, x, rowTop + l_.rowHeight * 45 / 100, fm.elidedText(first, Qt::ElideRight, room), HAlign::Left,
                        VAlign::Baseline);
        if (!second.isEmpty())
            DrawAlignedText(p_, x, rowTop + l_.rowHeight * 93 / 100, fm.elidedText(second, Qt::ElideRight, room),
                            HAlign::Left, VAlign::Baseline);
        p_.setFont(cellFont_);
    }

    // This must match the height of the constructor's cellFont_, since FitValue and FitAnnotation
    // shrink from this size.
    int CellFontHeight() const { return std::max(1, l_.rowHeight * 75 / 100); }

    void Plain(const ParameterEntry& e, bool exponent, const Cell& c) {
        const int width = c.right - c.left;
        // The name starts 1% of the width in. The decimal point sits 43% of the width from the
        // right in metric display and 38% in inch display, for example 143 and 126 pixels in a
        // 333-pixel cell.
        const int nameX = c.left + width / 100;
        int decimalX = metric_ ? c.right - width * 43 / 100 : c.right - width * 38 / 100;
        const PlainCellRule rule = PlainCellRuleFor(e, doc_, metric_);
        decimalX -= rule.zeroWidthsLeft * zeroWidth_;
        // A non-zero percentage pulls the decimal point toward the name: nameX 3, decimalX 190 and
        // 50 give 3 + 187 × 50 / 100 = 96 with integer division.
        if (rule.nameFractionPercent != 0) decimalX = nameX + (decimalX - nameX) * rule.nameFractionPercent / 100;
        const bool out = IsOutOfTolerance(doc_.HighlightOutOfTolerance, e.Computed, e.Toleranced, e.BilateralTol,
                                          e.Value, e.MetricUpperTolLimit, e.MetricLowerTolLimit) &&
                         e.HighlightIfOut;
        if (out) Highlight(c);
        // Out-of-tolerance cells get white text on the highlight. The pen goes back to the row
        // colour after drawing.
        SetPen(out ? QColor(255, 255, 255) : rowColour_);
        // rule.value is already in the display unit, so no conversion happens here.
        AlignedValue(nameX, decimalX, c.right, Baseline(c), e.Name, e.Computed, rule.value, rule.precision,
                     rule.exponentPrecision, rule.unit, exponent);
        SetPen(rowColour_);
    }

    void TwoRow(const Cell& c, const std::string& name, bool computed, double value, int precision,
                int exponentPrecision, const std::string& unit, bool out, const std::string& annotation,
                const std::string& note) {
        const int width = c.right - c.left;
        const int nameX = c.left + width / 100;
        // Two-row cells place the decimal point 10% of the width further left than plain cells.
        // With inch precision 5, the next line moves it 3 more digit widths left.
        int decimalX = metric_ ? c.right - width * 53 / 100 : c.right - width * 48 / 100;
        // Digits beyond the usual two of inch display move the decimal point left, as the
        // plain cells do.
        if (!metric_) decimalX -= std::max(0, precision - 2) * zeroWidth_;
        if (out) Highlight(c);
        SetPen(out ? QColor(255, 255, 255) : rowColour_);
        // Two-row values always start in fixed form; FitCellValue may still switch them to
        // exponent form when they do not fit.
        AlignedValue(nameX, decimalX, c.right, Baseline(c), name, computed, value, precision, exponentPrecision, unit,
                     false);
        SetPen(rowColour_);
        // Long annotations (a ball radius with the reason it found no void) stay in their cell.
        FitAnnotation(Q(annotation), Q(note), nameX, c.bottom, c.right);
    }

    QPainter& p_;
    GraphRect r_;
    const CRugolithDoc& doc_;
    // The caller's layout, whose cells vector this drawer fills.
    ParameterTableLayout& l_;
    bool printing_;
    int lineWidth_;
    bool metric_;
    QFont cellFont_;
    int zeroWidth_ = 0;
    // Grid position of the next cell: column_ only grows, and row_ resets to 0 when a column
    // fills.
    int column_ = 0;
    int row_ = 0;
    int alternation_ = 0;
    QColor rowColour_{0, 0, 0};
};

} // namespace

ParameterTableLayout DrawParameterTable(QPainter& painter, const GraphRect& r, CRugolithDoc& doc, int columns,
                                        bool printing) {
    // The layout depends only on the width, the column count and the document's counts, so it is
    // computed before the form and filter texts are refreshed.
    ParameterTableLayout layout = LayoutParameterTable(r.Width(), doc, columns);
    doc.DescribeFormAndFilter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const int h = layout.rowHeight;
    const int gap = layout.gap;

    // Description lines.
    const int headingHeight = std::max(1, std::min(h, r.Width() / 33));
    painter.setPen(QColor(0, 0, 0));
    painter.setFont(MakeArialFont(headingHeight));
    // The form text sits on a baseline 1.1 rows down, the filter text at 2.1 rows and the rule at
    // 2.5 rows, all above the grid's start at three rows.
    DrawAlignedText(painter, r.left + gap / 2, r.top + h * 110 / 100, QString::fromStdString(doc.FormText), HAlign::Left,
                    VAlign::Baseline);
    painter.setFont(MakeArialFont(headingHeight, QFont::Normal, true));
    DrawAlignedText(painter, r.left + gap / 2, r.top + h * 210 / 100, QString::fromStdString(doc.FilterText), HAlign::Left,
                    VAlign::Baseline);

    // The rule under them, a hundredth of an inch; below 100 dpi that is width 0, one device pixel.
    const int lineWidth = static_cast<int>(DeviceDpi(painter) * 0.01);
    QPen rule(QColor(0, 0, 0));
    rule.setWidth(lineWidth);
    painter.setPen(rule);
    const int y = r.top + h * 25 / 10;
    painter.drawLine(r.left + gap / 2, y, r.right - gap / 2, y);

    // With no rows there are no cells: the drawer is not built, and layout.cells stays empty.
    if (layout.rowsPerColumn > 0) {
        TableDrawer drawer(painter, r, doc, layout, printing, lineWidth);
        // Drawing order: asphere rows, parameters, then the selected primary and roughness bearing
        // ratios, then the selected primary and roughness Htps.
        if (doc.FormRemovalType == 6)
            for (const AsphereRow& row : AsphereResultRows(doc)) drawer.AsphereRow(row);
        const int parameters = std::clamp(doc.WorkingParameterCount, 0, kParameterCapacity);
        for (int i = 0; i < parameters; ++i) drawer.ParameterRow(doc.WorkingParameters[static_cast<std::size_t>(i)]);
        for (const BearingRatioEntry& e : doc.PrimaryBearingRatios)
            if (e.Selected) drawer.BearingRatioRow(e);
        for (const BearingRatioEntry& e : doc.RoughnessBearingRatios)
            if (e.Selected) drawer.BearingRatioRow(e);
        for (const HtpEntry& e : doc.PrimaryHtps)
            if (e.Selected) drawer.HtpRow(e);
        for (const HtpEntry& e : doc.RoughnessHtps)
            if (e.Selected) drawer.HtpRow(e);
    }
    painter.restore();
    painter.setPen(QColor(0, 0, 0));  // the text colour is left black
    return layout;
}

} // namespace rg
