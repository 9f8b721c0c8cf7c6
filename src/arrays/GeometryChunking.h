#pragma once

#include <osg/Array>

#include <cstdint>
#include <vector>

namespace osg {
class Geometry;
}

namespace kz::openscenegraph {

/// How many values of an attribute there are.
enum class AttributeBinding { Off = 0, Overall = 1, PerPrimitive = 3, PerVertex = 4 };

/// What one geometry draws.
struct GeometryChunk {
    osg::ref_ptr<osg::Array> vertices; ///< three floats each
    osg::ref_ptr<osg::Array> colors;
    AttributeBinding colorBinding = AttributeBinding::Off;
    osg::ref_ptr<osg::Array> normals;
    AttributeBinding normalBinding = AttributeBinding::Off;
    osg::ref_ptr<osg::Array> texCoords; ///< one or two floats for each vertex
    /// Where each strip starts, from 1, and then where one more would. Empty for separate primitives.
    std::vector<std::uint32_t> strips;
};

/// Splits a large primitive into geometries that view its arrays. Describe the primitive, build the chunks,
/// and apply each to a new geometry; the geometries keep alive what they need, and the arrays given are not
/// changed, not even in their bindings.
///
/// OpenSceneGraph cannot bind per primitive, so no geometry comes out that way: such values become one for
/// each point, one overall for a polygon, or are repeated for the vertices of each segment or face, for
/// which strips are taken apart. Primitives beyond the last value repeat it, and the segment that closes a
/// loop repeats the one before.
class GeometryChunking {
public:
    /// Takes the budget of vertices for a chunk from the graphics preferences.
    GeometryChunking();

    void setVertexArray(const osg::ref_ptr<osg::Array>& array) { source_.vertices = array; }
    void setColorArray(const osg::ref_ptr<osg::Array>& array) { source_.colors = array; }
    void setColorBinding(AttributeBinding binding) { source_.colorBinding = binding; }
    void setNormalArray(const osg::ref_ptr<osg::Array>& array) { source_.normals = array; }
    void setNormalBinding(AttributeBinding binding) { source_.normalBinding = binding; }
    /// Null changes nothing.
    void setTexCoordArray(const osg::ref_ptr<osg::Array>& array);
    /// With 0 vertices per primitive, all the vertices form one.
    void setPrimitiveMode(GLenum mode, unsigned verticesPerPrimitive);
    /// The strips must be in order and lie within the vertices.
    void setStrips(std::vector<std::uint32_t> strips, GLenum mode);

    /// Never for a polygon, for line loops, or with values per primitive.
    bool needsChunking() const;
    /// Throws `gui_objects::InvalidArrayShapeException` when an attribute has too few values.
    void buildChunks();
    unsigned getNumChunks() const { return static_cast<unsigned>(chunks_.size()); }
    /// Does nothing for an index past the last chunk.
    void applyChunk(osg::Geometry& geometry, unsigned index) const;

private:
    void keepWhole();
    void splitArrays();
    void splitStrips();

    std::size_t maxVertices_;
    GLenum arrayMode_ = GL_LINES;
    GLenum stripMode_ = GL_LINE_STRIP;
    unsigned verticesPerPrimitive_ = 0;
    GeometryChunk source_;
    std::vector<GeometryChunk> chunks_;
};

} // namespace kz::openscenegraph
