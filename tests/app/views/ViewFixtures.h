#pragma once
// Documents filled directly with known results, pixel helpers, and a paint device that records
// the texts drawn on it (with their position, font and pen colour).
#include "analysis/document/RugolithDoc.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace rg::test {

// 40000 points at 0.5 µm (20 mm), a sine of 1 µm amplitude and 0.25 mm wavelength: the analysis
// state and the exact spectrum (line k at 20 / k mm; line 80 holds the sine).
void FillSinusoidSpectrum(CRugolithDoc& doc);

// Seeded Gaussian roughness (sigma 1 µm, n points) through the engine's bearing-curve routine,
// with the roughness profile type and the probability mode.
void FillGaussianBearing(CRugolithDoc& doc, int n, unsigned seed);

// A working table of a few parameters with units and tolerances, two bearing-ratio rows and one
// Htp row.
void FillParameterTable(CRugolithDoc& doc);

// Writes the picture to RUGOLITH_BUILD_DIR/screens/<name>.png; true when written.
bool SaveScreen(const QImage& image, const std::string& name);

// Pixels of exactly this colour in the rectangle.
int CountColour(const QImage& image, const QRect& r, QColor colour);

struct RecordedText {
    QString text;
    QPointF position;  // baseline start
    QFont font;
    QColor colour;
};

// A paint device of a given size and resolution whose engine keeps every text drawn.
class TextRecorder : public QPaintDevice {
public:
    TextRecorder(int width, int height, int dpi = 96);
    ~TextRecorder() override;
    QPaintEngine* paintEngine() const override;
    std::vector<RecordedText> texts;
    // Texts equal to the given one.
    std::vector<RecordedText> Find(const QString& text) const;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    int width_, height_, dpi_;
    std::unique_ptr<QPaintEngine> engine_;
};

} // namespace rg::test
