#pragma once

#include "ombix/Object.h"
#include "scene/Vocabulary.h"

#include <osg/StateAttribute>

namespace graphics::mixin {
class Pickable;
}
namespace graphics::primitive::world {
class SceneNode;
}
namespace kz {
class UpdateState;
}

// Small steps that the peers of faces, lines, markers and texts have in common.

namespace kz::openscenegraph {

/// For state that nothing above a peer may override.
inline constexpr unsigned protectedOn = osg::StateAttribute::ON | osg::StateAttribute::PROTECTED;
inline constexpr unsigned protectedOff = osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED;

/// Null for an empty reference, a deleted object and an object that cannot be picked.
const graphics::mixin::Pickable* getPickable(const ombix::COSInterfacePtr& object);

/// The object's setting. An object that has none is reported, and counts as `PickableParts::Visible`.
PickableParts checkPickableParts(const ombix::COSInterfacePtr& object, const UpdateState& state);

/// Whether hit tests find an object with this setting, given whether it is drawn.
bool isPickable(PickableParts parts, bool drawn, const UpdateState& state);

/// Marks a node or drawable as standing for that host object, in place of any other.
void attachNodeUserData(osg::Object& object, Cookie sceneNodeId);

/// Gives the node the object's description, if it has one.
void addNodeDescription(osg::Node& node, const graphics::primitive::world::SceneNode& object);

/// Exempts what the state set draws from every clip node and scissor rectangle above it.
void disableClipping(osg::StateSet& stateSet);
/// From the clip nodes only.
void disableClipPlanes(osg::StateSet& stateSet);

/// Sets the dashes of the style, stretched to suit a line of this width in pixels. Wide dashes are smoothed,
/// and Mesa's software rasteriser misdraws after smoothed wide lines as it does after smoothed points: shaded
/// smooth, they have it colour the next flat faces wrongly, the faces after them lose their polygon offset,
/// and the next display list loses pixels at the edges of its faces. So the state set also gets an attribute
/// of type `afterSmoothingType`, whose point drawn after it mends all three.
void applyLineStipple(osg::StateSet& stateSet, LineStyle style, float width);

/// The attribute keeps the width given, in pixels; OpenGL never gets less than 1.
void applyClampedLineWidth(osg::StateSet& stateSet, float width);

/// A point has one colour however it is shaded. Shaded flat, smoothed points keep Mesa's software rasteriser
/// from colouring the next flat faces that it clips with memory that it never wrote
/// (docs/rasteriser/flat-after-round-points.c). The state set also gets an attribute of type
/// `afterSmoothingType`, so that what is drawn after it keeps its polygon offset.
void applyPointShading(osg::StateSet& stateSet);

/// The first number after OpenSceneGraph's own types: state sets and `osg::State` key attributes by type and
/// member, and a model file may hold any of OpenSceneGraph's. The attribute of this type does nothing but in
/// OpenGL.
inline constexpr auto afterSmoothingType =
    static_cast<osg::StateAttribute::Type>(osg::StateAttribute::SAMPLER + 1);

} // namespace kz::openscenegraph
