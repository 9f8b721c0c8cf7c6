/*
 * Cuts a geometry's draws to a region on the CPU and writes what is left into a target geometry.
 * clipGeometry gives the target fresh arrays, turns the region into planes in the geometry's
 * coordinates and hands the draws to the GeometryClipper. That loads vertices through the
 * VertexReader into a piece, lets the gui_objects functions clip it and appends the result to the
 * ClipGeometryOutput, which groups it into new draws. Reader and output judge colours, normals and
 * texture coordinates by the same valuesPerVertex test, so what a piece carries has an output
 * array to go to.
 */
#include "arrays/Elements.h"
#include "arrays/Primitives.h"
#include "arrays/SoftwareClipping.h"
#include "gui_objects/Clipping.h"

#include <optional>

namespace kz::openscenegraph {
namespace {

using gui_objects::Plane3d;
using gui_objects::VertexVector;

/// The region's planes in the geometry's coordinates; nothing when the region is empty.
std::optional<std::vector<Plane3d>> planesOf(const ClipRegion& region) {
    // Points are multiplied as row vectors, v * M, and (v * M) dot p equals v dot (M * p). So the
    // matrix on the left carries a plane back to the coordinates before the transform.
    std::vector<osg::Vec4d> equations;
    for (const osg::Vec4f& plane : region.planes)
        equations.push_back(region.toPlanes * osg::Vec4d(plane));
    // The sides of the view, scaled by viewHalfSize: x + h * w >= 0 and its counterparts keep x
    // and y between -h * w and h * w. No near or far plane is added.
    for (const osg::Vec2d side : {osg::Vec2d(1, 0), {0, -1}, {0, 1}, {-1, 0}})
        equations.push_back(region.modelViewProjection *
                            osg::Vec4d(side.x(), side.y(), 0, region.viewHalfSize));

    // Points with n dot p + w >= 0 stay, so x + 5 >= 0 is passed on as the normal (1, 0, 0) with
    // -5. Without a usable normal w alone decides, and !(w >= 0) counts NaN as empty too.
    std::vector<Plane3d> planes;
    for (const osg::Vec4d& equation : equations) {
        // A transform that flattens the geometry leaves all of it on one side.
        if (const gui_objects::Vector3d normal{equation.x(), equation.y(), equation.z()};
            std::isnormal(normal.length()))
            planes.emplace_back(normal, -equation.w());
        else if (!(equation.w() >= 0))
            return std::nullopt;
    }
    return planes;
}

osg::Vec3f toVec3f(const gui_objects::Vector3d& v) {
    return osg::Vec3d(v.x, v.y, v.z);
}

/// Empty unless the array has a value for each vertex.
template <class Element>
std::span<const Element> valuesPerVertex(const osg::Array* array, std::size_t numVertices) {
    // An array longer than needed will do, a shorter one counts as absent. The binding is read
    // last, so the pointer is followed only after values were found behind it.
    const std::span<const Element> values = elementsOf<Element>(array);
    const bool perVertex =
        !values.empty() && values.size() >= numVertices && array->getBinding() != osg::Array::BIND_OVERALL;
    return perVertex ? values : std::span<const Element>();
}

/// Reads the input's vertices in the form that the host's clipper takes.
class VertexReader {
public:
    // vertices_ must stay the first member, since the initialisers after it call getSize. The
    // reader keeps spans, so the input's arrays must outlive it.
    explicit VertexReader(const ClipGeometryInput& input)
        : vertices_(elementsOf<osg::Vec3f>(input.vertices)),
          colors_(valuesPerVertex<osg::Vec4ub>(input.colors, getSize())),
          normals_(valuesPerVertex<osg::Vec3f>(input.normals, getSize())),
          places_(valuesPerVertex<float>(input.texCoords, getSize())),
          texCoords_(valuesPerVertex<osg::Vec2f>(input.texCoords, getSize())),
          distances_(input.distances.size() >= getSize() ? input.distances : std::span<const double>()) {}

    std::size_t getSize() const { return vertices_.size(); }

    // Absent attributes add nothing, so in a piece that started out cleared a list is either empty
    // or as long as the points.
    void append(std::size_t i, VertexVector& piece) const {
        piece.points.push_back({vertices_[i].x(), vertices_[i].y(), vertices_[i].z(), 1});
        if (!colors_.empty())
            piece.colors.push_back(
                gui_objects::Color4b{colors_[i].r(), colors_[i].g(), colors_[i].b(), colors_[i].a()}
                    .asColor4d());
        if (!normals_.empty())
            piece.normals.push_back({normals_[i].x(), normals_[i].y(), normals_[i].z()});
        if (!places_.empty())
            piece.textureCoords.push_back({places_[i], 0});
        if (!texCoords_.empty())
            piece.textureCoords.push_back({texCoords_[i].x(), texCoords_[i].y()});
        if (!distances_.empty())
            piece.distances.push_back(distances_[i]);
    }

private:
    std::span<const osg::Vec3f> vertices_;
    std::span<const osg::Vec4ub> colors_;
    std::span<const osg::Vec3f> normals_;
    std::span<const float> places_; ///< in a colormap
    std::span<const osg::Vec2f> texCoords_;
    std::span<const double> distances_;
};

/// Empty for values per vertex, complete for an overall value, and null for anything else.
template <class Element>
osg::ref_ptr<StockArrayOf<Element>> startOutput(const osg::Array* input, std::size_t numVertices) {
    if (!valuesPerVertex<Element>(input, numVertices).empty())
        return new StockArrayOf<Element>(osg::Array::BIND_PER_VERTEX);
    const std::span<const Element> values = elementsOf<Element>(input);
    // One value serves the whole geometry and needs no clipping, so it is copied here and append
    // leaves it alone.
    if (!values.empty() && input->getBinding() == osg::Array::BIND_OVERALL)
        return new StockArrayOf<Element>(osg::Array::BIND_OVERALL, 1, values.data());
    return nullptr;
}

/// Gives the target new arrays like the input's, and fills them with what the clipper leaves.
class ClipGeometryOutput {
public:
    ClipGeometryOutput(const ClipGeometryInput& input, osg::Geometry& target, std::vector<double>* distances)
        : target_(target), distances_(distances) {
        if (distances_)
            distances_->clear();
        const std::size_t size = elementsOf<osg::Vec3f>(input.vertices).size();
        colors_ = startOutput<osg::Vec4ub>(input.colors, size);
        normals_ = startOutput<osg::Vec3f>(input.normals, size);
        places_ = startOutput<float>(input.texCoords, size);
        texCoords_ = startOutput<osg::Vec2f>(input.texCoords, size);

        target.setPrimitiveSetList({});
        target.setVertexArray(vertices_);
        target.setColorArray(colors_);
        target.setNormalArray(normals_);
        target.setTexCoordArray(0, places_ ? static_cast<osg::Array*>(places_) : texCoords_.get());
    }

    void append(const VertexVector& piece, std::size_t i) {
        vertices_->push_back(toVec3f(piece.getProjectedVertex(i)));
        if (distances_ && !piece.distances.empty())
            distances_->push_back(piece.distances[i]);
        if (!piece.colors.empty()) {
            const gui_objects::Color4b color = asColor4b(piece.colors[i]);
            colors_->push_back({color.red, color.green, color.blue, color.alpha});
        }
        if (!piece.normals.empty())
            normals_->push_back(toVec3f(piece.normals[i]));
        if (piece.textureCoords.empty())
            return;
        const gui_objects::TextureCoord& place = piece.textureCoords[i];
        if (places_)
            places_->push_back(static_cast<float>(place.s));
        else
            texCoords_->push_back(osg::Vec2d(place.s, place.t));
    }

    /// Draws the vertices appended since the last draw.
    void addDraw(GLenum mode) {
        lastDraw_ = new osg::DrawArrays(mode, numDrawn(), count() - numDrawn());
        target_.addPrimitiveSet(lastDraw_);
    }

    /// Separate primitives can share one draw.
    void extendDraw(GLenum mode) {
        // Two triangles clipped to 3 and 6 vertices become one draw of 9. Strips and loops go to
        // addDraw instead, because in a shared draw the end of one would connect to the start of
        // the next.
        if (lastDraw_ && lastDraw_->getMode() == mode)
            lastDraw_->setCount(count() - lastDraw_->getFirst());
        else if (count() > numDrawn())
            addDraw(mode);
    }

private:
    GLint count() const { return static_cast<GLint>(vertices_->size()); }
    // Draws follow one another without gaps, so the end of the last is the number of vertices
    // covered so far.
    GLint numDrawn() const { return lastDraw_ ? lastDraw_->getFirst() + lastDraw_->getCount() : 0; }

    osg::Geometry& target_;
    std::vector<double>* distances_;
    osg::ref_ptr<osg::Vec3Array> vertices_ = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4ubArray> colors_;
    osg::ref_ptr<osg::Vec3Array> normals_;
    osg::ref_ptr<osg::FloatArray> places_;
    osg::ref_ptr<osg::Vec2Array> texCoords_;
    osg::ref_ptr<osg::DrawArrays> lastDraw_;
};

/// Carries the pieces of each draw from the input through the host's clipper to the output.
class GeometryClipper {
public:
    GeometryClipper(const ClipGeometryInput& input, gui_objects::ClipPlanes planes,
                    ClipGeometryOutput& output)
        : input_(input), planes_(planes), output_(output) {}

    /// `loopLength` is the distance of a loop's first vertex where it closes.
    void clip(const osg::DrawArrays& draw, double loopLength) {
        const GLenum mode = draw.getMode();
        const std::size_t first = draw.getFirst();
        const std::size_t count = draw.getCount();
        // A draw that reaches past the vertices is left out whole, before the reader would index
        // beyond its spans.
        if (count == 0 || first + count > input_.getSize())
            return;
        if (mode == GL_LINE_STRIP || mode == GL_LINE_LOOP)
            return clipPolyline(first, count, mode == GL_LINE_LOOP, loopLength);

        forEachPrimitive(mode, first, count, [this](VertexIndices v) {
            if (v.size() == 2)
                return clipSegment(v[0], v[1]);
            // As two triangles, a quadrilateral keeps its fold and its shading wherever it is cut.
            clipTriangle(v[0], v[1], v.back());
            // The triangles 0, 1, 3 and 1, 2, 3 share the diagonal from 1 to 3 and keep the
            // winding. For a plain triangle, v.back() above is v[2].
            if (v.size() == 4)
                clipTriangle(v[1], v[2], v[3]);
        });
    }

private:
    void clipSegment(std::size_t from, std::size_t to) {
        load({from, to});
        gui_objects::clip_line(piece_, planes_);
        for (std::size_t i = 0; i < piece_.getSize(); ++i)
            output_.append(piece_, i);
        output_.extendDraw(GL_LINES);
    }

    void clipTriangle(std::size_t a, std::size_t b, std::size_t c) {
        load({a, b, c});
        gui_objects::clip_polygon(piece_, planes_);
        // Compares corners as the floats that get stored, since points that differ as doubles may
        // round to the same float.
        const auto at = [this](std::size_t i) { return toVec3f(piece_.getProjectedVertex(i)); };
        // A triangle cut by planes stays convex, so a fan from corner 0 fills it: five corners
        // give 0 1 2, 0 2 3 and 0 3 4. Fewer than three give nothing.
        for (std::size_t last = 2; last < piece_.getSize(); ++last)
            // Rounding collapses slivers, and a software rasteriser can lose a whole draw over one of those.
            if (at(0) != at(last - 1) && at(last - 1) != at(last) && at(last) != at(0))
                for (const std::size_t corner : {std::size_t{0}, last - 1, last})
                    output_.append(piece_, corner);
        output_.extendDraw(GL_TRIANGLES);
    }

    void clipPolyline(std::size_t first, std::size_t count, bool closed, double loopLength) {
        piece_.clear();
        piece_.points.reserve(count + 1);
        for (std::size_t i = first; i < first + count; ++i)
            input_.append(i, piece_);

        GLenum mode = GL_LINE_STRIP;
        if (closed) {
            // Repeats the first vertex for the closing segment. Around a square of side 1 the
            // distances run 0, 1, 2, 3 and then 4, the loopLength; with the first vertex's own 0,
            // the last segment would run back from 3 to 0.
            input_.append(first, piece_);
            if (!piece_.distances.empty())
                piece_.distances.back() = loopLength;
            if (!gui_objects::clip_lineloop(piece_, planes_, pieces_))
                mode = GL_LINE_LOOP;
        } else {
            gui_objects::clip_linestrip(piece_, planes_, pieces_);
        }

        // The vertices of the pieces lie end to end: lengths 3 and 2 mean vertices 0 to 2 and 3 to
        // 4. A draw for each keeps a line from joining them.
        std::size_t next = 0;
        for (const std::size_t length : pieces_.lengths) {
            for (const std::size_t end = next + length; next < end; ++next)
                output_.append(pieces_.vertices, next);
            output_.addDraw(mode);
        }
    }

    void load(std::initializer_list<std::size_t> vertices) {
        piece_.clear();
        for (const std::size_t vertex : vertices)
            input_.append(vertex, piece_);
    }

    VertexReader input_;
    gui_objects::ClipPlanes planes_;
    ClipGeometryOutput& output_;
    VertexVector piece_;
    gui_objects::LinePieces pieces_;
};

} // namespace

void clipGeometry(const ClipGeometryInput& input, const ClipRegion& region, osg::Geometry& target,
                  std::vector<double>* distances) {
    // Built before the planes are known, so that an empty region leaves the target and the
    // distances empty and not with their former content.
    ClipGeometryOutput output(input, target, distances);
    const auto planes = planesOf(region);
    if (!planes)
        return;
    GeometryClipper clipper(input, *planes, output);
    // Sets of another type, such as indexed ones, are skipped, but i still counts them, so
    // loopLengths must run parallel to the primitives. A missing length is taken as 0.
    for (std::size_t i = 0; i < input.primitives.size(); ++i)
        if (const osg::PrimitiveSet& set = *input.primitives[i];
            set.getType() == osg::PrimitiveSet::DrawArraysPrimitiveType)
            clipper.clip(static_cast<const osg::DrawArrays&>(set),
                         i < input.loopLengths.size() ? input.loopLengths[i] : 0);
}

} // namespace kz::openscenegraph
