/*
 * Makes the data and the camera paths of all workloads from formulas, with no random numbers, so
 * that each contender and each run sees the same input. A table joins a name, a task, a view for
 * each frame number and a generator that takes the amount of data. The generators fill their
 * arrays through shared helpers for curves and for square sheets of vertices. Shapes are sized for
 * a view that reaches from -1 to 1 vertically.
 */
#include "Workloads.h"

#include "vy/Typed.h"

#include <numbers>

namespace bench {
namespace {

using std::cos;
using std::sin;
using std::numbers::pi;

View flat(int frame) {
    // Eye and target move together, so the picture slides a little with each frame and is never a
    // repeat.
    const double x = 0.001 * frame;
    return {{x, 0, 10}, {x, 0, 0}, {0, 1, 0}};
}

View orbit(int frame) {
    // The direction has length 1, and at distance 10 the origin lies midway between the clipping
    // planes at 5 and 15.
    const double azimuth = 0.6 + 0.005 * frame, elevation = 0.5;
    const Vector3d direction{cos(elevation) * sin(azimuth), -cos(elevation) * cos(azimuth), sin(elevation)};
    return {direction * 10, {}, {0, 0, 1}};
}

gui_objects::Color4d ramp(double s) {
    // Runs from blue over green to red: 0 gives (0, 0.2, 1), 0.5 gives (0.5, 0.8, 0.5) and 1 gives
    // (1, 0.2, 0).
    return {s, 0.2 + 2.4 * s * (1 - s), 1 - s};
}

/// Written in place, since a temporary copy would count towards the peak memory.
template <class Element, std::size_t Rows>
ArrayBase tabulate(std::size_t count, auto getColumn) {
    vy::ArrayPtr array = vy::zeros<Element>({Rows, count});
    auto out = vy::writableElements<Element>(array.get()).begin();
    for (std::size_t i = 0; i < count; ++i)
        out = std::ranges::copy(getColumn(i), out).out;
    return array;
}

ArrayBase tabulateVectors(std::size_t count, auto getVector) {
    return tabulate<float, 3>(count, [&](std::size_t i) {
        const Vector3d v = getVector(i);
        return std::array{v.x, v.y, v.z};
    });
}

/// The function takes a vertex's number, and its place along the curve from 0 to 1.
ArrayBase makeCurve(double count, auto getPoint) {
    // Divides by count - 1 so that the last vertex is at 1; a curve therefore needs at least 2.
    return tabulateVectors(count, [&](double i) { return getPoint(i, i / (count - 1)); });
}

Sheet makeSheet(double vertices, int phase) {
    // Rounds to a square: 2,000,000 vertices give a side of 1414 and so 1,999,396 vertices.
    const std::uint32_t side = std::lround(std::sqrt(vertices));
    const std::size_t count = side * side;
    const auto getPosition = [&](std::size_t i) {
        const std::size_t row = i / side, column = i % side;
        const double x = 2.0 * column / (side - 1) - 1, y = 2.0 * row / (side - 1) - 1;
        return Point3d{x, y, 0.35 * sin(4 * x + phase * pi / 2) * cos(3 * y + phase)};
    };
    const auto getNormal = [&](std::size_t i) {
        const Point3d p = getPosition(i);
        const double u = 4 * p.x + phase * pi / 2, v = 3 * p.y + phase;
        // The normal of a height field is (-dz/dx, -dz/dy, 1). The factors 4 and 3 come from the
        // sine and cosine in getPosition and must change with them.
        return gui_objects::normalized({-0.35 * 4 * cos(u) * cos(v), 0.35 * 3 * sin(u) * sin(v), 1});
    };
    const auto getColor = [&](std::size_t i) {
        // Heights lie between -0.35 and 0.35, so this maps them to 0 to 1.
        const Color4b color = asColor4b(ramp(0.5 + getPosition(i).z / 0.7));
        return std::array{color.red, color.green, color.blue, color.alpha};
    };
    return {side, tabulateVectors(count, getPosition), tabulateVectors(count, getNormal),
            tabulate<std::uint8_t, 4>(count, getColor)};
}

Point3d lissajous(double, double t) {
    // 31 swings across and 37 up and down, so the curve crosses itself often and ends where it
    // began.
    return {1.7 * sin(62 * pi * t), 0.95 * sin(74 * pi * t)};
}

Content makeNothing(double) {
    return Nothing();
}

Content makeSignal(double factor) {
    return Strip{makeCurve(1e6 * factor, [](double i, double t) {
        // The last term changes from vertex to vertex, so neighbours do not lie on a smooth line.
        // The heights add up to at most 0.82 and stay in view.
        return Point3d{1.7 * (2 * t - 1), 0.6 * sin(10 * pi * t) + 0.2 * sin(400 * pi * t) + 0.02 * sin(i)};
    })};
}

Content makeWideLine(double factor) {
    return Strip{makeCurve(1e5 * factor, lissajous), 5};
}

Content makeSiblings(double factor) {
    // One vertex more than there are segments.
    return Siblings{makeCurve(5000 * factor + 1, lissajous)};
}

/// A spiral of seeds, most of them near the centre.
ArrayBase makeSeeds(double count) {
    constexpr double goldenAngle = 2.399963;
    return makeCurve(count, [&](double i, double) {
        // Spreads the radii like a normal distribution. The 0.5 keeps the logarithm's argument
        // above 0 for the last seed: of 100,000 seeds it has a radius of about 0.99.
        const double r = 0.2 * std::sqrt(-2 * std::log(1 - (i + 0.5) / count));
        return Point3d{1.7 * r * cos(goldenAngle * i), 0.95 * r * sin(goldenAngle * i)};
    });
}

Content makeDiscs(double factor) {
    return Discs{makeSeeds(1e5 * factor)};
}

Content makeSquares(double factor) {
    const double count = 1e5 * factor;
    return Squares{makeSeeds(count), tabulate<std::uint8_t, 4>(count, [&](double i) {
                       // The seeds are numbered outwards, so the colours go from blue at the
                       // centre to red at the rim.
                       const Color4b color = asColor4b(ramp(i / (count - 1)));
                       return std::array{color.red, color.green, color.blue, color.alpha};
                   })};
}

Content makeLabels(double factor) {
    // More labels move closer together, so that all stay in view.
    const double density = std::sqrt(factor);
    // A factor of 4 gives 50 columns and 80 rows, four times the labels at half the distance.
    const std::size_t columns = std::lround(25 * density), rows = std::lround(40 * density);
    Labels labels{tabulateVectors(columns * rows, [&](std::size_t i) {
        const std::size_t row = i / columns, column = i % columns;
        return Point3d{0.14 * (column - (columns - 1) / 2.0), 0.048 * (row - (rows - 1) / 2.0)} *
               (1 / density);
    })};
    // Pads to three digits, so the first 1000 labels are equally long: p007, p042, p123.
    for (std::size_t i = 0; i < columns * rows; ++i)
        labels.strings.push_back((i < 10 ? "p00" : i < 100 ? "p0" : "p") + std::to_string(i));
    return labels;
}

Content makeSurface(double factor) {
    return Surface{makeSheet(1000 * 1000 * factor, 0)};
}

Content makeGlass(double factor) {
    Glass glass;
    // Each phase shifts the wave, so the panes cut through one another and no fixed order of panes
    // is right everywhere.
    for (int phase = 0; phase < 4; ++phase)
        glass.panes.emplace_back(makeSheet(200 * 200 * factor, phase), ramp(phase / 3.0));
    return glass;
}

Content makeMosaic(double factor) {
    return Mosaic{makeSheet(100 * 100 * factor, 0)};
}

} // namespace

Matrix4x4d View::getProjection() {
    constexpr double aspect = static_cast<double>(width) / height;
    return Matrix4x4d::createOrthographic(-aspect, aspect, -1, 1, 5, 15);
}

std::array<std::uint32_t, 4> Sheet::getCorners(std::uint32_t quad) const {
    // The last vertex of a row starts no quad, so one is skipped for each full row. With a side of
    // 3, quad 2 starts at vertex 3 and has the corners 3, 6, 7, 4, in order around it.
    const std::uint32_t first = quad + quad / (side - 1);
    return {first, first + side, first + side + 1, first + 1};
}

std::span<const Workload> allWorkloads() {
    // Static, so the returned span stays valid. The floor picks only in a Strip or a Surface and
    // prints only a Mosaic, so a new pick or print workload has to use these or extend it.
    static constexpr Workload workloads[] = {
        {"empty", Task::Draw, flat, makeNothing},
        {"line", Task::Draw, flat, makeSignal},
        {"surface", Task::Draw, orbit, makeSurface},
        {"peel", Task::Draw, orbit, makeGlass},
        {"wide", Task::Draw, flat, makeWideLine},
        {"markers", Task::Draw, flat, makeDiscs},
        {"markers-outlined", Task::Draw, flat, makeSquares},
        {"text", Task::Draw, flat, makeLabels},
        {"siblings", Task::Draw, flat, makeSiblings},
        {"pick-surface", Task::Pick, orbit, makeSurface},
        {"pick-line", Task::Pick, flat, makeSignal},
        {"vector", Task::Print, orbit, makeMosaic},
    };
    return workloads;
}

} // namespace bench
