/*
 * Draws a chart of black-body spectra from plain lines, faces and labels. The radiance formulas
 * work in data units, plot turns their results into page pixels, and the helpers add nodes at
 * those places to a single camera, whose projection makes one unit one pixel. The table of series
 * drives the shading, the curves and the legend, so a new entry appears in all three, while the
 * subtitle's "three temperatures" is fixed text. Nodes added later are painted over earlier ones,
 * so the order of the calls is part of the picture.
 */
#include "scenes/Drawing.h"
#include "scenes/Scenes.h"

#include <cmath>

namespace gallery {
namespace {

using namespace palette;
using enum HorizontalAlignment;
using Points = std::vector<Point3d>;

// The data: wavelengths in nanometres, and the radiance of a black body at each.

struct Series {
    int kelvin;
    Color4b color;
    PrimMarkerStyle marker;
};
constexpr Series allSeries[] = {
    {6000, navy, PrimMarkerStyle::Circle},
    {5000, teal, PrimMarkerStyle::Square},
    {4000, coral, PrimMarkerStyle::Diamond},
};

// The wavelength is in nanometres and must be above 0, since it is a divisor twice over. For 6000
// K at 483 nm the first quotient is about 4531 and expm1(4.965) about 142.3, which gives a
// radiance of about 31.8.
double plancksLaw(double wavelength, double kelvin) {
    return 1.191e17 / std::pow(wavelength, 5) / std::expm1(1.4388e7 / (wavelength * kelvin));
}

// The wavelength, in nanometres, at which the spectrum peaks: 6000 K gives 483. Hotter bodies peak
// further to the left.
double wiensLaw(double kelvin) {
    return 2.898e6 / kelvin;
}

// The page, in pixels. Boxes run through the centres of pixels, so that their hairlines are sharp.

constexpr int maxWavelength = 2000, wavelengthStep = 250;
// The ceiling must stay above the highest peak drawn. Peaks grow with the fifth power of the
// temperature, so the 31.8 at 6000 K becomes about 34.6 at 6100 K, where addPeaks stops.
constexpr int maxRadiance = 35, radianceStep = 5;
// The box is 672 by 420 pixels, so a nanometre takes 0.336 pixels and a unit of radiance 12. The
// grid steps then fall on whole pixels, 84 and 60 apart, and keep the half-pixel offset.
constexpr Rectangle2d plotBox(84.5, 74.5, 756.5, 494.5);
constexpr Rectangle2d legendBox(600.5, 360.5, 740.5, 478.5);
constexpr Vector3d left{-1, 0}, right{1, 0}, down{0, -1}, up{0, 1};

constexpr Color4b white{255, 255, 255};
constexpr Lettering title{.points = 19, .weight = FontWeightType::Bold};
constexpr Lettering subtitle{.points = 11, .color = slate};
constexpr Lettering axisName{.points = 10.5, .horizontal = Center};
constexpr Lettering xNumber{
    .points = 9.5, .color = slate, .horizontal = Center, .vertical = VerticalAlignment::Top};
constexpr Lettering yNumber{.points = 9.5, .color = slate, .horizontal = Right};
constexpr Lettering remark{.points = 9, .horizontal = Center, .angle = FontAngleType::Italic};

// Interpolates between the edges of plotBox: (1000, 17.5) lands in the middle, at (420.5, 284.5).
// Values beyond the maxima are not clamped and fall outside the box. The parameters are doubles,
// so the divisions keep their fractions even when callers pass ints.
Point3d plot(double wavelength, double radiance) {
    return {std::lerp(plotBox.getXMin(), plotBox.getXMax(), wavelength / maxWavelength),
            std::lerp(plotBox.getYMin(), plotBox.getYMax(), radiance / maxRadiance)};
}

Point3d plotPeak(double kelvin) {
    return plot(wiensLaw(kelvin), plancksLaw(wiensLaw(kelvin), kelvin));
}

// Start above 0, as plancksLaw requires. The right edge is reached only if the step divides the
// distance to it: from 100 by 10 gives 191 points and ends exactly at 2000.
Points plotSpectrum(double kelvin, int from, int step) {
    Points points;
    for (int wavelength = from; wavelength <= maxWavelength; wavelength += step)
        points.push_back(plot(wavelength, plancksLaw(wavelength, kelvin)));
    return points;
}

// The corners go round the box, so the same list serves the face and the closed frame. The frame
// is added second to lie on top of the face.
void addPanel(ParentNode& page, const Rectangle2d& box, const std::string& name) {
    const Points corners{{box.getXMin(), box.getYMin()},
                         {box.getXMax(), box.getYMin()},
                         {box.getXMax(), box.getYMax()},
                         {box.getXMin(), box.getYMax()}};
    auto& face = page.add<Quadrilateral>();
    face.setDescription(name);
    face.setVertices(corners);
    face.setColor(white);
    addLine<LineLoop>(page, corners, onePixel, mist).setDescription(name + " frame");
}

void addAxes(ParentNode& page) {
    // The foot lies on the axis and the head at the far side of the box. Outward is a unit vector
    // away from the box, so its factors are pixels: the tick is 5 long and the number is anchored
    // 10 away.
    const auto addTick = [&](int value, Point3d foot, Point3d head, Vector3d outward,
                             const Lettering& number) {
        addLine(page, {foot, head}, onePixel, mix(mist, white, 0.4)).setDescription("grid line");
        addLine(page, {foot + outward * 5, foot}, onePixel, slate).setDescription("tick");
        addLabel(page, foot + outward * 10, std::to_string(value), number).setDescription("tick label");
    };
    // The panel's opaque face has to come before the grid lines, or it would cover them.
    addPanel(page, plotBox, "plot");
    for (int x = 0; x <= maxWavelength; x += wavelengthStep)
        addTick(x, plot(x, 0), plot(x, maxRadiance), down, xNumber);
    for (int y = 0; y <= maxRadiance; y += radianceStep)
        addTick(y, plot(0, y), plot(maxWavelength, y), left, yNumber);
    // Drawn after the ticks, so that the darker axes cover the pale grid lines that both loops put
    // at 0.
    addLine(page, {plot(0, maxRadiance), plot(0, 0), plot(maxWavelength, 0)}, onePixel, slate)
        .setDescription("axes");

    addLabel(page, plot(maxWavelength / 2.0, 0) + down * 46, "Wavelength λ (nm)", axisName)
        .setDescription("wavelength axis name");
    Text& radiance = addLabel(page, plot(0, maxRadiance / 2.0) + left * 50,
                              "Spectral radiance (kW · sr⁻¹ · m⁻² · nm⁻¹)", axisName);
    radiance.setRotation(90);
    radiance.setDescription("radiance axis name");
}

/// A strip of faces that grows by one upright edge at a time.
class Ribbon {
public:
    // Low and high points alternate, which is the order a triangle strip needs: two edges make two
    // triangles, and each further edge two more. Both lists grow by two per call, so every point
    // keeps its own colour.
    void add(const Point3d& low, Color4b lowColor, const Point3d& high, Color4b highColor) {
        points_.insert(points_.end(), {low, high});
        colors_.insert(colors_.end(), {lowColor, highColor});
    }
    void addTo(ParentNode& page, const std::string& name) const {
        auto& strip = page.add<TriangleStrip>();
        strip.setDescription(name);
        strip.setStrip(points_);
        strip.setColors(ColorBinding::Interpolated, colors_);
    }

private:
    Points points_;
    std::vector<Color4b> colors_;
};

/// The area below a curve deepens from the axis to the peak.
void addShading(ParentNode& page, const Series& series) {
    // The two colours differ in alpha alone, so mixing them changes just the opacity. Halfway up
    // to the peak it is 10 + 54 / 2 = 37.
    const Color4b faint = withAlpha(series.color, 10), deep = withAlpha(series.color, 64);
    // Both are heights on the page, not radiances, because the points from plotSpectrum are
    // already in pixels. Their ratio runs from 0 on the axis to about 1 at the peak.
    const double axis = plotBox.getYMin(), peak = plotPeak(series.kelvin).y;
    Ribbon area;
    for (const Point3d& point : plotSpectrum(series.kelvin, 100, 10))
        area.add({point.x, axis}, faint, point, mix(faint, deep, (point.y - axis) / (peak - axis)));
    area.addTo(page, std::to_string(series.kelvin) + " K shading");
}

void addVisibleLight(ParentNode& page) {
    constexpr std::pair<int, Color4b> rainbow[] = {
        {380, plum}, {440, navy}, {480, sky}, {530, leaf}, {580, gold}, {630, coral}, {750, {150, 32, 44}}};
    // Both ends of an upright edge share a colour, so the band blends along the wavelengths and
    // not upwards. It starts half a pixel above the axis to leave the axis line visible.
    Ribbon band;
    for (const auto& [wavelength, color] : rainbow)
        band.add(plot(wavelength, 0) + up * 0.5, color, plot(wavelength, 0) + up * 7.5, color);
    band.addTo(page, "visible band");
    addLabel(page, plot(610, 0) + up * 17, "visible light", remark).setDescription("visible light label");
}

void addPeaks(ParentNode& page) {
    Points peaks;
    for (int kelvin = 2200; kelvin <= 6100; kelvin += 50)
        peaks.push_back(plotPeak(kelvin));
    addLine(page, peaks, onePixel, mix(slate, mist, 0.3)).setDescription("peaks");
    addLabel(page, plot(680, 33.2), "peaks at λ = b / T", remark).setDescription("peaks label");
}

// Serves the plot and the legend alike, so that a sample looks like its curve. The marked points
// are a list of their own and can be sparser than the line. The suffix keeps the descriptions
// apart, as in "6000 K curve" and "6000 K legend curve".
void addCurve(ParentNode& page, const Series& series, const Points& line, const Points& marked,
              const std::string& where) {
    const std::string name = std::to_string(series.kelvin) + " K" + where;
    auto& curve = addLine(page, line, 2, series.color);
    curve.setLineJoin(LineJoin::Round);
    curve.setDescription(name + " curve");

    auto& markers = page.add<Marker>();
    markers.setDescription(name + " markers");
    markers.setVertices(marked);
    markers.setStyle(series.marker);
    markers.setLineWidth(1.2);
    markers.setEdgeColor(series.color);
    // Filled with white, so that the line does not show through the markers.
    markers.setFaceColor(white);
}

void addLegend(ParentNode& page) {
    addPanel(page, legendBox, "legend");
    Point3d row{legendBox.getXMin() + 16, legendBox.getYMax() - 21};
    addLabel(page, row, "Temperature", {.points = 9.5, .weight = FontWeightType::Bold})
        .setDescription("legend heading");
    for (const Series& series : allSeries) {
        // Steps down before drawing, because the heading holds the first row. From 457.5 the three
        // samples come to 432.5, 407.5 and 382.5, still above the box's lower edge at 360.5; a
        // fourth would need a taller box.
        row = row + down * 25;
        addCurve(page, series, {row, row + right * 40}, {row + right * 20}, " legend");
        addLabel(page, row + right * 54, std::to_string(series.kelvin) + " K", {.points = 9.5})
            .setDescription(std::to_string(series.kelvin) + " K legend label");
    }
}

} // namespace

void buildChart(Figure& figure) {
    figure.setColor(paper);
    Camera& page = figure.addCamera();
    page.setProjectionMatrix(Matrix4x4d::createOrthographic(0, width, 0, height, -1, 1));

    const Point3d topLeft = plot(0, maxRadiance);
    addLabel(page, topLeft + up * 62, "The hotter, the bluer", title).setDescription("title");
    addLabel(page, topLeft + up * 30, "The light of a black body at three temperatures", subtitle)
        .setDescription("subtitle");
    addAxes(page);
    // Shading gets a loop of its own ahead of the curves, so that no area tints the curve of
    // another series.
    for (const Series& series : allSeries)
        addShading(page, series);
    addVisibleLight(page);
    addPeaks(page);
    // The line takes a point every 5 nm to look smooth, the markers one every 125 nm, which makes
    // 15 of them.
    for (const Series& series : allSeries)
        addCurve(page, series, plotSpectrum(series.kelvin, 100, 5), plotSpectrum(series.kelvin, 250, 125),
                 "");
    // Comes last, so that its white panel covers whatever runs beneath it.
    addLegend(page);
}

} // namespace gallery
