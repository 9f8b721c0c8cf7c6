#include "peers/LightSourcePeer.h"

#include "peers/Lighting.h"

#include <osg/LightSource>

namespace kz::openscenegraph {
namespace {

using graphics::datatype::LightKind;
using graphics::primitive::world::LightSource;

bool shines(const LightSource& source) {
    return source.getVisible() && source.getKind() != LightKind::None &&
           static_cast<unsigned>(source.getIndex()) < graphics::axis::camera::Camera::getMaxLights();
}

osg::Vec4f homogeneousPosition(const LightSource& source) {
    const bool positional = source.getKind() == LightKind::Positional;
    const gui_objects::Point3d place = positional ? source.getPosition() : normalized(source.getPosition());
    return {osg::Vec3f(place.x, place.y, place.z), positional ? 1.0f : 0.0f};
}

} // namespace

LeafPeer createLightSourcePeer(LightSource& source, const PeerRequest&) {
    if (!shines(source))
        return new osg::Group;

    // Sliced on purpose: it is the plain light that tells OpenGL its position.
    const osg::ref_ptr light = new osg::Light(*makeLightFromLightSource(source, 1, 1));
    light->setPosition(homogeneousPosition(source));
    const osg::ref_ptr peer = new osg::LightSource;
    peer->setLight(light);
    return peer;
}

} // namespace kz::openscenegraph
