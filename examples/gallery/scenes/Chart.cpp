#include "scenes/Labels.h"
#include "scenes/Scenes.h"

#include <cmath>

namespace gallery {
namespace {

using namespace palette;
using enum HorizontalAlignment;

/// Wavelengths are in nanometres, and radiances in kilowatts per steradian, square metre and nanometre.
constexpr Rectangle2d limits(0, 0, 2000, 35);
constexpr int wavelengthStep = 250, radianceStep = 5;
/// The plot box runs through the centres of pixels, so that hairlines are sharp.
constexpr Rectangle2d box(84.5, 74.5, 756.5, 494.5);

struct Series {
    double kelvin;
    const char* name;
    Color4b color;
    PrimMarkerStyle marker;
};
constexpr Series allSeries[] = {
    {6000, "6000 K", navy, PrimMarkerStyle::Circle},
    {5000, "5000 K", teal, PrimMarkerStyle::Square},
    {4000, "4000 K", coral, PrimMarkerStyle::Diamond},
};

/// Planck's law.
double radiance(double nanometres, double kelvin) {
    return 1.191e17 / std::pow(nanometres, 5) / std::expm1(1.4388e7 / (nanometres * kelvin));
}

/// From the data to the pixels of the page.
Point3d plot(double x, double y) {
    return {box.getXMin() + box.getWidth() * x / limits.getXMax(),
            box.getYMin() + box.getHeight() * y / limits.getYMax()};
}

std::vector<Point3d> spectrum(double kelvin, int from, int step) {
    std::vector<Point3d> points;
    for (int x = from; x <= limits.getXMax(); x += step)
        points.push_back(plot(x, radiance(x, kelvin)));
    return points;
}

/// Wien's law.
Point3d peak(double kelvin) {
    const double nanometres = 2.898e6 / kelvin;
    return plot(nanometres, radiance(nanometres, kelvin));
}

std::vector<Point3d> cornersOf(const Rectangle2d& r) {
    return {{r.getXMin(), r.getYMin()},
            {r.getXMax(), r.getYMin()},
            {r.getXMax(), r.getYMax()},
            {r.getXMin(), r.getYMax()}};
}

/// The vertices come in pairs.
void addHairlines(ParentNode& page, const std::vector<Point3d>& ends, Color4b color) {
    auto& lines = page.add<LineStrip>();
    lines.setVertices(ends);
    lines.setColor(color);
    lines.setLineWidth(0.75);
}

void addPanel(ParentNode& page, const Rectangle2d& area, Color4b edge) {
    auto& face = page.add<Quadrilateral>();
    face.setVertices(cornersOf(area));
    face.setColor({255, 255, 255});
    auto& frame = page.add<LineLoop>();
    frame.setStrip(cornersOf(area));
    frame.setColor(edge);
    frame.setLineWidth(0.75);
}

void addAxes(ParentNode& page) {
    std::vector<Point3d> grid, ticks;
    const auto addTick = [&](int value, Point3d foot, Point3d head, Vector3d outward, Lettering how) {
        grid.insert(grid.end(), {foot, head});
        ticks.insert(ticks.end(), {foot, foot + outward * 5.5});
        addLabel(page, foot + outward * 10, std::to_string(value), how);
    };
    for (int x = 0; x <= limits.getXMax(); x += wavelengthStep)
        addTick(x, plot(x, 0), plot(x, limits.getYMax()), {0, -1},
                {9.5, slate, Center, VerticalAlignment::Top});
    for (int y = 0; y <= limits.getYMax(); y += radianceStep)
        addTick(y, plot(0, y), plot(limits.getXMax(), y), {-1, 0}, {9.5, slate, Right});
    ticks.insert(ticks.end(), {plot(0, limits.getYMax()), plot(0, 0), plot(0, 0), plot(limits.getXMax(), 0)});

    addPanel(page, box, mist);
    addHairlines(page, grid, mix(mist, paper, 0.4));
    addHairlines(page, ticks, slate);
    addLabel(page, {box.getCenter().x, 28}, "Wavelength λ (nm)", {10.5, ink, Center});
    addLabel(page, {34, box.getCenter().y}, "Spectral radiance (kW · sr⁻¹ · m⁻² · nm⁻¹)", {10.5, ink, Center})
        .setRotation(90);
}

/// Shades the area below a curve, most strongly at its peak.
void addShading(ParentNode& page, const Series& series) {
    std::vector<Point3d> strip;
    std::vector<Color4b> colors;
    const double top = peak(series.kelvin).y - box.getYMin();
    for (const Point3d& point : spectrum(series.kelvin, 100, 10)) {
        strip.insert(strip.end(), {{point.x, box.getYMin()}, point});
        colors.insert(colors.end(), {withAlpha(series.color, 10),
                                     withAlpha(series.color, 10 + 50 * (point.y - box.getYMin()) / top)});
    }
    auto& area = page.add<TriangleStrip>();
    area.setStrip(strip);
    area.setColors(ColorBinding::Interpolated, colors);
}

void addCurve(ParentNode& page, const Series& series, const std::vector<Point3d>& points,
              const std::vector<Point3d>& marked) {
    auto& line = page.add<LineStrip>();
    line.setStrip(points);
    line.setColor(series.color);
    line.setLineWidth(2);
    line.setLineJoin(LineJoin::Round);

    auto& markers = page.add<Marker>();
    markers.setVertices(marked);
    markers.setStyle(series.marker);
    markers.setSize(6);
    markers.setLineWidth(1.2);
    markers.setEdgeColor(series.color);
    markers.setFaceColor({255, 255, 255});
}

void addVisibleLight(ParentNode& page) {
    constexpr std::pair<double, Color4b> rainbow[] = {
        {380, plum}, {440, navy}, {480, sky}, {530, leaf}, {580, gold}, {630, coral}, {750, {150, 32, 44}}};
    std::vector<Point3d> strip;
    std::vector<Color4b> colors;
    for (const auto& [nanometres, color] : rainbow) {
        strip.insert(strip.end(),
                     {plot(nanometres, 0) + Vector3d{0, 0.5}, plot(nanometres, 0) + Vector3d{0, 7.5}});
        colors.insert(colors.end(), 2, color);
    }
    auto& band = page.add<TriangleStrip>();
    band.setStrip(strip);
    band.setColors(ColorBinding::Interpolated, colors);
    addLabel(page, plot(590, 1.35), "visible light",
             {.points = 8.5, .horizontal = Center, .angle = FontAngleType::Italic});
}

void addPeaks(ParentNode& page) {
    std::vector<Point3d> peaks;
    for (int kelvin = 6110; kelvin >= 2200; kelvin -= 30)
        peaks.push_back(peak(kelvin));
    auto& locus = page.add<LineStrip>();
    locus.setStrip(peaks);
    locus.setColor(mix(slate, mist, 0.3));
    locus.setLineWidth(0.75);
    addLabel(page, peaks.front() + Vector3d{14, -15}, "peaks at λ = b / T",
             {.points = 9.5, .color = slate, .angle = FontAngleType::Italic});
}

void addLegend(ParentNode& page) {
    const auto panel = Rectangle2d::fromSize(box.getXMax() - 156, box.getYMax() - 134, 140, 118);
    addPanel(page, panel, mist);
    Point3d row{panel.getXMin() + 16, panel.getYMax() - 21};
    addLabel(page, row, "Temperature", {.points = 9.5, .weight = FontWeightType::Bold});
    for (const Series& series : allSeries) {
        row.y -= 25;
        addCurve(page, series, {row, row + Vector3d{40}}, {row + Vector3d{20}});
        addLabel(page, row + Vector3d{54}, series.name, {9.5});
    }
}

} // namespace

void buildChart(Figure& figure) {
    figure.setColor(paper);
    Camera& page = figure.addCamera();
    page.setProjectionMatrix(Matrix4x4d::createOrthographic(0, width, 0, height, -1, 1));

    addLabel(page, {box.getXMin(), 556}, "The hotter, the bluer",
             {.points = 19, .weight = FontWeightType::Bold});
    addLabel(page, {box.getXMin(), 524}, "The light of a black body at three temperatures, by Planck’s law",
             {11, slate});
    addAxes(page);
    for (const Series& series : allSeries)
        addShading(page, series);
    addVisibleLight(page);
    addPeaks(page);
    for (const Series& series : allSeries)
        addCurve(page, series, spectrum(series.kelvin, 100, 5), spectrum(series.kelvin, 250, 125));
    addLegend(page);
}

} // namespace gallery
