/*
 * Test fixtures that fill a document with known data for view tests: a sinusoid with its spectrum,
 * Gaussian roughness with bearing curves, and a small parameter table with tolerances and bearing
 * and height entries. Small image helpers save screenshots to the build's screens folder and count
 * pixels of one colour. TextRecorder is a paint device whose engine draws nothing and keeps each
 * text item with its device position, font and pen colour, so a test can paint into it and then
 * look up where a string went. Its metrics report the size and dpi it was built with.
 */
#include "ViewFixtures.h"

#include "analysis/params/BearingCurves.h"

#include <QDir>
#include <QPainter>
#include <QTextItem>
#include <cmath>
#include <numbers>
#include <random>

namespace rg::test {

// 40000 points at 0.5 um make a 20 mm record holding 80 periods of a 0.25 mm sine with amplitude
// 1.
void FillSinusoidSpectrum(CRugolithDoc& doc) {
    constexpr int n = 40000;
    constexpr double spacing = 0.5;
    const double lambda = 0.25;
    doc.PointCount = n;
    doc.FileSpacingUM = doc.WorkingSpacingUM = spacing;
    for (int i = 0; i < n; ++i) {
        const double xmm = i * spacing * 0.001;
        // Primary and raw profiles hold the same sine, so either one may be drawn.
        doc.PrimaryProfile[i] = doc.RawProfile[i] = std::sin(2.0 * std::numbers::pi * xmm / lambda);
    }
    // The loaded, form-removed, filtered, waviness and spectrum flags are all set by hand, as if
    // the analysis had run.
    doc.DataLoaded = doc.FormRemoved = doc.ProfilesFiltered = true;
    doc.PrimaryFirst = 0;
    doc.PrimaryCount = n;
    doc.PrimaryLast = n - 1;
    // An amplitude-1 sine peaks at 1 and falls to -1, so both extremes are 1.0.
    doc.PrimaryHighestPeak = {true, 1.0};
    doc.PrimaryDeepestValley = {true, 1.0};
    doc.ProfileXMinMM = doc.DisplayXMinMM = 0.0;
    doc.ProfileXMaxMM = doc.DisplayXMaxMM = n * spacing * 0.001;
    const double record = n * spacing * 0.001;
    // n / 2 + 1 = 20001 bins. Bin k has wavelength record / k: bin 1 is 20 mm and bin 80 is 0.25
    // mm. Bin 0 is given the whole record, not a division by zero.
    doc.SpectrumCount = n / 2 + 1;
    for (int k = 0; k < doc.SpectrumCount; ++k) {
        doc.SpectrumWavelength[k] = k == 0 ? record : record / k;
        doc.SpectrumAmplitude[k] = 0.0;
    }
    doc.SpectrumAmplitude[0] = 0.3;   // a mean that must not show as a stroke at the longest wavelength
    doc.SpectrumAmplitude[80] = 1.0;  // 20 mm / 80 = 0.25 mm
    doc.SpectrumMaxAmplitude = 1.0;
    doc.SpectrumValid = true;
    doc.WavinessComputed = true;
    doc.WavinessAvailable = true;
    doc.FilterType = 0;
    doc.LcCutoffMM = 0.8;
    doc.LsFilterApplied = false;
    doc.AppliedFormType = 1;
    doc.ShowFilterTrans = true;
}

// Fills n roughness points with standard normal values from a seeded generator, so the same seed
// always gives the same curve. It then builds the bearing curve, amplitude density and normal
// quantiles from them.
void FillGaussianBearing(CRugolithDoc& doc, int n, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int i = 0; i < n; i += 2) {
        // Box-Muller: two independent standard normals from two uniforms.
        const double u1 = std::max(uniform(engine), 1e-300);
        const double u2 = uniform(engine);
        const double r = std::sqrt(-2.0 * std::log(u1));
        doc.RoughnessProfile[i] = r * std::cos(2.0 * std::numbers::pi * u2);
        // The values come in pairs; for an odd n the last point gets only the cosine value.
        if (i + 1 < n) doc.RoughnessProfile[i + 1] = r * std::sin(2.0 * std::numbers::pi * u2);
    }
    std::vector<double> work;
    const bool ok = BuildBearingCurve(doc.RoughnessProfile, n, doc.RoughnessBearingCurveHeights,
                                      doc.RoughnessBearingCurveRatios, doc.RoughnessAmplitudeDensity,
                                      doc.RoughnessNormalQuantiles, &work);
    // On failure the count is 0 while both validity flags show the failure.
    doc.RoughnessBearingValid = ok;
    doc.RoughnessBearingCount = ok ? n : 0;
    doc.PrimaryBearingValid = ok;
    doc.ProfilesFiltered = doc.DataLoaded = true;
    doc.ProfileType = 4;
    doc.BrcAdfType = 3;
    // The first curve height is taken as the highest peak, and the last height, with its sign
    // turned, as the deepest valley depth.
    doc.PrimaryHighestPeak = {true, doc.RoughnessBearingCurveHeights[0]};
    doc.PrimaryDeepestValley = {true, -doc.RoughnessBearingCurveHeights[n - 1]};
}

// Builds eight working parameters plus one selected bearing ratio on the primary profile, one on
// the roughness profile, and one height entry. The numbers are chosen to show tolerance
// highlighting and both unit systems.
void FillParameterTable(CRugolithDoc& doc) {
    // Each call appends at WorkingParameterCount and then increments it. Highlighting follows the
    // toleranced flag, and metric limits default to 0.
    auto add = [&](const char* name, double value, const char* mu, const char* iu, double factor, bool tol = false,
                   double upper = 0.0, double lower = 0.0, bool bilateral = false) {
        ParameterEntry e;
        e.Selected = e.Computed = true;
        e.Name = name;
        e.Value = value;
        e.MetricUnit = mu;
        e.InchUnit = iu;
        e.InchFactor = factor;
        e.Toleranced = tol;
        e.HighlightIfOut = tol;
        e.MetricUpperTolLimit = upper;
        e.MetricLowerTolLimit = lower;
        e.BilateralTol = bilateral;
        doc.WorkingParameters[static_cast<std::size_t>(doc.WorkingParameterCount++)] = e;
    };
    doc.WorkingParameterCount = 0;
    add("Ra", 0.6366, "\u00B5m", "\u00B5in", 39.37007874015748, true, 0.5, 0.1);  // out: above upper
    add("Rq", 0.7071, "\u00B5m", "\u00B5in", 39.37007874015748);
    add("Rz", 1.9876, "\u00B5m", "\u00B5in", 39.37007874015748, true, 3.0, 2.5, false);  // below lower only
    add("Rsm", 0.25, "mm", "in", 0.03937007874015748);
    add("RPc", 12.0, "/cm", "/in", 2.54);
    add("Rmr", 55.5, "%", "%", 1.0);
    add("Rdq", 1.4321, "\u00B0", "\u00B0", 1.0);
    add("Wseg", 1.234, "\u00B5m", "\u00B5in", 39.37007874015748);
    // The primary and roughness ratios use different slots (0 and 1) and are counted together:
    // SelectedBearingRatioCount is 2.
    doc.PrimaryBearingRatios[0].Selected = true;
    doc.PrimaryBearingRatios[0].Computed = true;
    doc.PrimaryBearingRatios[0].Label = "Pmr";
    doc.PrimaryBearingRatios[0].Value = 42.25;
    doc.PrimaryBearingRatios[0].DepthUM = 0.5;
    doc.PrimaryBearingRatios[0].OffsetPercent = 5.0;
    doc.RoughnessBearingRatios[1].Selected = true;
    doc.RoughnessBearingRatios[1].Computed = true;
    doc.RoughnessBearingRatios[1].MeanReferenced = true;
    doc.RoughnessBearingRatios[1].Label = "Rmr";
    doc.RoughnessBearingRatios[1].Value = 61.0;
    // A negative depth on a mean-referenced ratio measures from the mean line.
    doc.RoughnessBearingRatios[1].DepthUM = -0.25;
    doc.SelectedBearingRatioCount = 2;
    doc.RoughnessHtps[0].Selected = true;
    doc.RoughnessHtps[0].Computed = true;
    doc.RoughnessHtps[0].Label = "RHtp";
    doc.RoughnessHtps[0].Value = 1.125;
    doc.RoughnessHtps[0].UpperPercent = 20.0;
    doc.RoughnessHtps[0].LowerPercent = 80.0;
    doc.SelectedHtpCount = 1;
    doc.FormText = "Form: LS Line";
    doc.FilterText = "Filter: Gaussian";
}

// Creates the screens folder if it is missing and writes name.png there. Returns whether the save
// worked.
bool SaveScreen(const QImage& image, const std::string& name) {
    const QString folder = QStringLiteral(RUGOLITH_BUILD_DIR "/screens");
    QDir().mkpath(folder);
    return image.save(folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
}

// The rectangle is first clipped to the image, so a rectangle partly outside is safe to pass and
// one wholly outside counts 0.
int CountColour(const QImage& image, const QRect& r, QColor colour) {
    const QRect area = r.intersected(image.rect());
    const QRgb want = colour.rgb();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++count;
    return count;
}

namespace {

// A paint engine with every feature claimed, so the painter passes text straight through without
// falling back to paths. Text items are recorded; every other draw call does nothing.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(TextRecorder& owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The position is mapped through the painter's transform, so recorded points are in device
        // pixels even when the painter was translated or scaled.
        const QPointF mapped = painter()->transform().map(p);
        owner_.texts.push_back({item.text(), mapped, item.font(), painter()->pen().color()});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    TextRecorder& owner_;
};

} // namespace

// The engine keeps a reference to this recorder, so it must not outlive it; it is owned here.
TextRecorder::TextRecorder(int width, int height, int dpi)
    : width_(width), height_(height), dpi_(dpi), engine_(std::make_unique<RecordingEngine>(*this)) {}

TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const { return engine_.get(); }

std::vector<RecordedText> TextRecorder::Find(const QString& text) const {
    std::vector<RecordedText> found;
    for (const RecordedText& t : texts)
        if (t.text == text) found.push_back(t);
    return found;
}

// Sizes and resolution come from the constructor. The millimetre sizes use integer arithmetic: 800
// px at 96 dpi gives 800 * 254 / 960 = 211 mm. Any other metric reports 0.
int TextRecorder::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    case PdmWidthMM: return width_ * 254 / (10 * dpi_);
    case PdmHeightMM: return height_ * 254 / (10 * dpi_);
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return dpi_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

} // namespace rg::test
