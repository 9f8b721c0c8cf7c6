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
    std::vector<osg::Vec4d> equations;
    for (const osg::Vec4f& plane : region.planes)
        equations.push_back(region.toPlanes * osg::Vec4d(plane));
    for (const osg::Vec2d side : {osg::Vec2d(1, 0), {0, -1}, {0, 1}, {-1, 0}})
        equations.push_back(region.modelViewProjection *
                            osg::Vec4d(side.x(), side.y(), 0, region.viewHalfSize));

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

/// One array of the input, and what becomes of it.
template <class Element>
class Attribute {
public:
    Attribute(const osg::Array* array, std::size_t numVertices) {
        const std::span<const Element> values = elementsOf<Element>(array);
        if (!values.empty() && array->getBinding() == osg::Array::BIND_OVERALL) {
            output_ = new StockArrayOf<Element>(osg::Array::BIND_OVERALL);
            append(values.front());
        } else if (!values.empty() && values.size() >= numVertices) {
            input_ = values;
            output_ = new StockArrayOf<Element>(osg::Array::BIND_PER_VERTEX);
        }
    }

    bool varies() const { return !input_.empty(); }
    const Element& operator[](std::size_t vertex) const { return input_[vertex]; }
    void append(const Element& value) { output_->push_back(value); }
    /// Null when the input has no such array.
    osg::Array* getOutput() const { return output_; }

private:
    std::span<const Element> input_;
    osg::ref_ptr<StockArrayOf<Element>> output_;
};

/// Carries pieces of a geometry to the host's clipper, and what is left of them into the target.
class GeometryClipper {
public:
    GeometryClipper(const osg::Geometry& input, gui_objects::ClipPlanes planes, osg::Geometry& target)
        : planes_(planes),
          target_(target),
          vertices_(elementsOf<osg::Vec3f>(input.getVertexArray())),
          colors_(input.getColorArray(), vertices_.size()),
          normals_(input.getNormalArray(), vertices_.size()),
          places_(input.getTexCoordArray(0), vertices_.size()),
          texCoords_(input.getTexCoordArray(0), vertices_.size()) {
        target.setPrimitiveSetList({});
        target.setVertexArray(output_);
        target.setColorArray(colors_.getOutput());
        target.setNormalArray(normals_.getOutput());
        target.setTexCoordArray(0, places_.getOutput() ? places_.getOutput() : texCoords_.getOutput());
    }

    void clip(const osg::DrawArrays& draw) {
        const GLenum mode = draw.getMode();
        const std::size_t first = draw.getFirst();
        const std::size_t count = draw.getCount();
        if (count == 0 || first + count > vertices_.size())
            return;
        if (mode == GL_LINE_STRIP || mode == GL_LINE_LOOP)
            return clipPolyline(first, count, mode == GL_LINE_LOOP);

        forEachPrimitive(mode, first, count, [this](VertexIndices v) {
            if (v.size() == 2)
                return clipSegment(v[0], v[1]);
            // As two triangles, a quadrilateral keeps its fold and its shading wherever it is cut.
            clipTriangle(v[0], v[1], v.back());
            if (v.size() == 4)
                clipTriangle(v[1], v[2], v[3]);
        });
    }

private:
    void clipSegment(std::size_t from, std::size_t to) {
        load({from, to});
        gui_objects::clip_line(piece_, planes_);
        for (std::size_t i = 0; i < piece_.getSize(); ++i)
            write(piece_, i);
        extendDraw(GL_LINES);
    }

    void clipTriangle(std::size_t a, std::size_t b, std::size_t c) {
        load({a, b, c});
        gui_objects::clip_polygon(piece_, planes_);
        const auto at = [this](std::size_t i) { return toVec3f(piece_.getProjectedVertex(i)); };
        for (std::size_t last = 2; last < piece_.getSize(); ++last)
            // Rounding collapses slivers, and a software rasteriser can lose a whole draw over one of those.
            if (at(0) != at(last - 1) && at(last - 1) != at(last) && at(last) != at(0))
                for (const std::size_t corner : {std::size_t{0}, last - 1, last})
                    write(piece_, corner);
        extendDraw(GL_TRIANGLES);
    }

    void clipPolyline(std::size_t first, std::size_t count, bool closed) {
        piece_.clear();
        piece_.points.reserve(count + 1);
        for (std::size_t i = first; i < first + count; ++i)
            read(i);

        GLenum mode = GL_LINE_STRIP;
        if (closed) {
            read(first);
            if (!gui_objects::clip_lineloop(piece_, planes_, pieces_))
                mode = GL_LINE_LOOP;
        } else {
            gui_objects::clip_linestrip(piece_, planes_, pieces_);
        }

        std::size_t next = 0;
        for (const std::size_t length : pieces_.lengths) {
            for (const std::size_t end = next + length; next < end; ++next)
                write(pieces_.vertices, next);
            addDraw(mode);
        }
    }

    void load(std::initializer_list<std::size_t> vertices) {
        piece_.clear();
        for (const std::size_t vertex : vertices)
            read(vertex);
    }

    void read(std::size_t i) {
        piece_.points.push_back({vertices_[i].x(), vertices_[i].y(), vertices_[i].z(), 1});
        if (colors_.varies())
            piece_.colors.push_back(
                gui_objects::Color4b{colors_[i].r(), colors_[i].g(), colors_[i].b(), colors_[i].a()}
                    .asColor4d());
        if (normals_.varies())
            piece_.normals.push_back({normals_[i].x(), normals_[i].y(), normals_[i].z()});
        if (places_.varies())
            piece_.textureCoords.push_back({places_[i], 0});
        if (texCoords_.varies())
            piece_.textureCoords.push_back({texCoords_[i].x(), texCoords_[i].y()});
    }

    void write(const VertexVector& from, std::size_t i) {
        output_->push_back(toVec3f(from.getProjectedVertex(i)));
        if (colors_.varies()) {
            const gui_objects::Color4b color = asColor4b(from.colors[i]);
            colors_.append({color.red, color.green, color.blue, color.alpha});
        }
        if (normals_.varies())
            normals_.append(toVec3f(from.normals[i]));
        if (places_.varies())
            places_.append(static_cast<float>(from.textureCoords[i].s));
        if (texCoords_.varies())
            texCoords_.append(osg::Vec2d(from.textureCoords[i].s, from.textureCoords[i].t));
    }

    GLint numWritten() const { return static_cast<GLint>(output_->size()); }
    GLint numDrawn() const { return lastDraw_ ? lastDraw_->getFirst() + lastDraw_->getCount() : 0; }

    /// Draws the vertices written since the last draw.
    void addDraw(GLenum mode) {
        lastDraw_ = new osg::DrawArrays(mode, numDrawn(), numWritten() - numDrawn());
        target_.addPrimitiveSet(lastDraw_);
    }

    /// Separate primitives can share one draw.
    void extendDraw(GLenum mode) {
        if (lastDraw_ && lastDraw_->getMode() == mode)
            lastDraw_->setCount(numWritten() - lastDraw_->getFirst());
        else if (numWritten() > numDrawn())
            addDraw(mode);
    }

    gui_objects::ClipPlanes planes_;
    osg::Geometry& target_;

    std::span<const osg::Vec3f> vertices_;
    Attribute<osg::Vec4ub> colors_;
    Attribute<osg::Vec3f> normals_;
    Attribute<float> places_; ///< in a colormap
    Attribute<osg::Vec2f> texCoords_;

    osg::ref_ptr<osg::Vec3Array> output_ = new osg::Vec3Array;
    osg::ref_ptr<osg::DrawArrays> lastDraw_;
    VertexVector piece_;
    gui_objects::LinePieces pieces_;
};

} // namespace

void clipGeometry(const osg::Geometry& input, const ClipRegion& region, osg::Geometry& target) {
    const auto planes = planesOf(region);
    GeometryClipper clipper(input, planes ? gui_objects::ClipPlanes(*planes) : gui_objects::ClipPlanes(),
                            target);
    if (!planes)
        return;
    for (const auto& set : input.getPrimitiveSetList())
        if (set->getType() == osg::PrimitiveSet::DrawArraysPrimitiveType)
            clipper.clip(static_cast<const osg::DrawArrays&>(*set));
}

} // namespace kz::openscenegraph
