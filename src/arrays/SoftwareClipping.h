#pragma once

#include "scene/NodeRecords.h"

#include <osg/Geometry>

#include <span>
#include <vector>

/// OpenGL loses its precision on geometry that reaches far beyond the view, so such geometry is cut down
/// first, in double precision. Rendering thread only.
namespace kz::openscenegraph {

/// Gives each drawable of the geode its `SoftwareClippingValues`; when active, with the clip planes that the
/// cull visitor is below.
void attachSoftwareClippingValues(osg::Geode& geode, const osg::NodeVisitor& visitor, bool active,
                                  SoftwareClippingValues::Mode mode);
/// The same, active when the geode is large enough for that to matter.
void markForSoftwareClipping(osg::Geode& geode, const osg::NodeVisitor& visitor);

/// Whether the box reaches beyond a thousand times the view, sideways or up and down.
bool needsSoftwareClipping(const osg::Matrixd& modelViewProjection, const osg::BoundingBox& box);

/// What a geometry is clipped to: the four sides of the view, and the planes of a clip node.
struct ClipRegion {
    osg::Matrixd modelViewProjection;
    double viewHalfSize = 1; ///< in clip coordinates; more than 1 leaves a margin
    std::vector<osg::Vec4f> planes;
    osg::Matrixd toPlanes; ///< from the geometry's coordinates to those of the planes

    /// All of the box.
    bool contains(const osg::BoundingBox& box) const;

    friend bool operator==(const ClipRegion&, const ClipRegion&) = default;
};

/// The region for a drawable that is being drawn, by the matrices in force. `planes` is the drawable's
/// record, or null to clip to the view alone.
ClipRegion makeClipRegion(const osg::State& state, const osg::Drawable& drawable,
                          const SoftwareClippingValues* planes, double viewHalfSize = 1);

/// What of a geometry is clipped. The geometry must outlive it.
struct ClipGeometryInput {
    explicit ClipGeometryInput(const osg::Geometry& geometry)
        : primitives(geometry.getPrimitiveSetList()),
          vertices(geometry.getVertexArray()),
          colors(geometry.getColorArray()),
          normals(geometry.getNormalArray()),
          texCoords(geometry.getTexCoordArray(0)) {}

    const osg::Geometry::PrimitiveSetList& primitives;
    osg::ref_ptr<const osg::Array> vertices;  ///< three floats each
    osg::ref_ptr<const osg::Array> colors;    ///< four bytes each, or null
    osg::ref_ptr<const osg::Array> normals;   ///< three floats each, or null
    osg::ref_ptr<const osg::Array> texCoords; ///< one or two floats each, or null
    std::span<const double> distances;        ///< along their lines, for each vertex; or none
    std::span<const double> loopLengths;      ///< with distances: for each primitive set, where a loop closes
};

/// Replaces the arrays and primitive sets of the target with what lies in the region of the input's lines,
/// triangles and quadrilaterals, as far as they are `osg::DrawArrays`. The attributes come along; overall
/// values stay overall, and faces keep their winding.
///
/// Faces come out as one GL_TRIANGLES and separate segments as one GL_LINES. Each piece of a strip or of a
/// cut loop is a GL_LINE_STRIP; a loop that is not cut stays one, with its first vertex repeated at its end.
/// With the input's distances, `distances` gets those of the target's vertices: where a line is cut, the
/// distance is that of the point on the whole line.
void clipGeometry(const ClipGeometryInput& input, const ClipRegion& region, osg::Geometry& target,
                  std::vector<double>* distances = nullptr);

/// The clipped copy of one geometry, kept for as long as its region stays the same. The copy has no buffer
/// objects and no state set: call its `drawImplementation` in place of the original's.
class ClippedCopy {
public:
    /// Whether the copy had to be made anew.
    bool update(const osg::Geometry& input, ClipRegion region);
    /// Only after an update.
    const osg::Geometry& get() const { return *copy_; }

private:
    ClipRegion region_;
    osg::ref_ptr<osg::Geometry> copy_;
};

} // namespace kz::openscenegraph
