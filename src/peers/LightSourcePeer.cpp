/*
 * Puts a light source into the scene as an osg::LightSource, whose light carries both colour and
 * position, or as an empty group if the source fails the test in shines.
 */
#include "peers/LightSourcePeer.h"

#include "peers/Lighting.h"

#include <osg/LightSource>

namespace kz::openscenegraph {
namespace {

using graphics::datatype::LightKind;
using graphics::primitive::world::LightSource;

// The cast makes a negative index a huge number, so one comparison rejects both ends of the range.
bool shines(const LightSource& source) {
    return source.getVisible() && source.getKind() != LightKind::None &&
           static_cast<unsigned>(source.getIndex()) < graphics::axis::camera::Camera::getMaxLights();
}

// OpenGL reads w = 1 as a point and w = 0 as a direction. A directional light at (0, 0, 2) becomes
// (0, 0, 1, 0).
void place(osg::Light& light, const LightSource& source) {
    const auto homogeneous = [](const gui_objects::Point3d& p, float w) {
        return osg::Vec4f(p.x, p.y, p.z, w);
    };
    if (source.getKind() == LightKind::Positional)
        light.setPosition(homogeneous(source.getPosition(), 1));
    else if (source.getKind() == LightKind::Directional)
        light.setPosition(homogeneous(normalized(source.getPosition()), 0));
}

} // namespace

LeafPeer createLightSourcePeer(LightSource& source, const PeerRequest&) {
    if (!shines(source))
        return new osg::Group;

    // Sliced on purpose: it is the plain light that tells OpenGL its position.
    const osg::ref_ptr light = new osg::Light(*makeLightFromLightSource(source, 1, 1));
    place(*light, source);
    const osg::ref_ptr peer = new osg::LightSource;
    peer->setLight(light);
    return peer;
}

} // namespace kz::openscenegraph
