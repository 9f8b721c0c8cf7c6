/*
 * Groups faces into sheets in which faces may meet but not overlap. joinIntoSheets starts a sheet
 * from a face that is still unplaced and spreads across shared edges, while Sheet::tryAdd refuses
 * what would overlap. To stay quick, tryAdd compares a face only with those that reach into the
 * same squares of the page. The tests and the search for neighbours both rely on convex,
 * counter-clockwise outlines, the order that makeOutline brings about.
 */
#include "cairo/pdf/Sheets.h"

#include <array>
#include <map>

namespace gui_objects::pdf {

namespace {

constexpr int squareSize = 8;
constexpr std::size_t maxFacesInSquare = 1024;

/// What lies closer than this many pixels is taken to meet.
constexpr double tolerance = 1.0 / 64;

// Two convex polygons are apart when one lies wholly outside some edge of the other. That edge may
// belong to either, so tryAdd asks both ways round.
bool hasSeparatingEdge(const Outline& face, const Outline& other) {
    for (std::size_t i = 0; i < face.size(); ++i) {
        const Point2d from = face[i], to = face[(i + 1) % face.size()];
        // The result of turn grows with the length of the edge, so the limit does too: for a level
        // edge of 10 pixels it is 10 / 64, and a corner 0.01 pixels inside, at 0.1, still counts
        // as outside. An edge without length separates nothing, as 0 is not below 0.
        const double limit = tolerance * (std::abs(to.x - from.x) + std::abs(to.y - from.y));
        if (std::ranges::all_of(other, [&](Point2d point) { return turn(from, to, point) < limit; }))
            return true;
    }
    return false;
}

std::vector<std::int64_t> squaresUnder(const Rectangle2i& bounds) {
    // The row is kept above the low 32 bits and the column within them, so two squares do not
    // share a key.
    constexpr std::int64_t rowStride = std::int64_t{1} << 32;
    std::vector<std::int64_t> squares;
    for (int row = bounds.getYMin() / squareSize; row <= bounds.getYMax() / squareSize; ++row)
        for (int column = bounds.getXMin() / squareSize; column <= bounds.getXMax() / squareSize; ++column)
            squares.push_back(row * rowStride + column);
    return squares;
}

using Edge = std::array<long, 4>;

Edge makeEdge(Point2d from, Point2d to) {
    const auto step = [](double coordinate) { return std::lround(coordinate / tolerance); };
    return {step(from.x), step(from.y), step(to.x), step(to.y)};
}

} // namespace

Outline makeOutline(std::span<const Point2d> corners) {
    double area = 0;
    for (std::size_t i = 2; i < corners.size(); ++i)
        area += turn(corners[0], corners[i - 1], corners[i]);
    return area < 0 ? Outline(corners.rbegin(), corners.rend()) : Outline(corners.begin(), corners.end());
}

Rectangle2i getPixelBounds(std::span<const Point2d> points) {
    const auto [left, right] = std::ranges::minmax(points, {}, &Point2d::x);
    const auto [bottom, top] = std::ranges::minmax(points, {}, &Point2d::y);
    return Rectangle2d(std::floor(left.x), std::floor(bottom.y), std::ceil(right.x), std::ceil(top.y))
        .asRectangle2i();
}

bool Sheet::tryAdd(const Outline& face) {
    const auto overlaps = [&](std::size_t other) {
        return !hasSeparatingEdge(face, faces_[other]) && !hasSeparatingEdge(faces_[other], face);
    };
    const std::vector<std::int64_t> squares = squaresUnder(intersection(getPixelBounds(face), page_));
    std::vector<std::size_t> nearby;
    for (const std::int64_t square : squares) {
        const std::vector<std::size_t>& others = squares_[square];
        if (others.size() == maxFacesInSquare)
            return false;
        nearby.insert(nearby.end(), others.begin(), others.end());
    }
    // A face that reaches into several of these squares is listed several times, but needs only
    // one test.
    std::ranges::sort(nearby);
    if (std::any_of(nearby.begin(), std::unique(nearby.begin(), nearby.end()), overlaps))
        return false;

    // Only a face that passed every test is entered. Its index is the place that push_back is
    // about to give it, so this has to come first.
    for (const std::int64_t square : squares)
        squares_[square].push_back(faces_.size());
    faces_.push_back(face);
    return true;
}

std::vector<std::vector<Outline>> joinIntoSheets(std::span<const Outline> faces, const Rectangle2i& page) {
    const auto forEachEdge = [&](std::size_t index, const auto& visit) {
        const Outline& face = faces[index];
        for (std::size_t i = 0; i < face.size(); ++i)
            visit(face[i], face[(i + 1) % face.size()]);
    };
    std::multimap<Edge, std::size_t> owners;
    for (std::size_t index = 0; index < faces.size(); ++index)
        forEachEdge(index, [&](Point2d from, Point2d to) { owners.emplace(makeEdge(from, to), index); });

    std::vector<std::vector<Outline>> sheets;
    std::vector<bool> placed(faces.size());
    // An empty sheet accepts any face, so a seed is always placed, and each face ends up in
    // exactly one sheet.
    for (std::size_t seed = 0; seed < faces.size(); ++seed) {
        if (placed[seed])
            continue;
        Sheet sheet(page);
        std::vector candidates{seed};
        for (std::size_t next = 0; next < candidates.size(); ++next) {
            const std::size_t index = candidates[next];
            if (placed[index] || !sheet.tryAdd(faces[index]))
                continue;
            placed[index] = true;
            // A face on the other side of an edge runs along it the other way.
            forEachEdge(index, [&](Point2d from, Point2d to) {
                const Edge shared = makeEdge(to, from);
                // Taking the entry out lets each edge lead to its face only once, which bounds the
                // list of candidates. A face that the sheet refuses stays unplaced, and goes into
                // a later sheet.
                if (const auto owner = owners.lower_bound(shared);
                    owner != owners.end() && owner->first == shared)
                    candidates.push_back(owners.extract(owner).mapped());
            });
        }
        sheets.push_back(sheet.getFaces());
    }
    return sheets;
}

} // namespace gui_objects::pdf
