/*
 * Loads a model from a file and frames it whatever its size. The model node is added first,
 * because its extents then decide the eye, the projection and the outline of the bounds.
 */
#include "scenes/Box.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"

namespace gallery {

// Not const, and read when buildModel runs, so a value assigned before that chooses the model
// shown.
std::string modelFile = GALLERY_FOLDER "/knot.obj";
const std::string texturedModelFile = GALLERY_FOLDER "/crate/crate.obj";

void buildModel(Figure& figure) {
    figure.setColor(palette::paper);
    auto& camera = figure.addCamera();
    camera.setDepthSort(true);
    camera.add<LightSource>().setPosition({-0.4, -1, 1.1});
    auto& rim = camera.add<LightSource>();
    rim.setPosition({1, 0.2, -0.1});
    rim.setColor({0.25, 0.3, 0.4});

    // The renderer defines this class, so its objects are made and set by name.
    SceneNode& model = addObject(camera, "ModelFile",
                                 {{"FileName", makeString(modelFile)},
                                  {"Color", makeColors({palette::coral})},
                                  {"AmbientStrength", makeNumbers({0.4})},
                                  {"SpecularStrength", makeNumbers({0.45})},
                                  {"SpecularExponent", makeNumbers({30})}});

    // Whatever its size, stand back until the sphere around its bounds fits the view.
    const gui_objects::BoundingVolume bounds = model.GetCoordinateExtents();
    const Point3d centre = (bounds.min + bounds.max) * 0.5;
    // Half the diagonal, so the sphere passes through the corners of the box and the outline fits
    // too.
    const double radius = (bounds.max - centre).length();
    constexpr double fieldOfView = 0.5;
    // The sine, not the tangent, because the edge of the view touches the sphere rather than
    // cutting its middle. With half an angle of 0.25 the distance is about 4.04 radii, and the
    // near and far planes lie at 3.04 and 5.04, just touching the sphere.
    const double distance = radius / std::sin(fieldOfView / 2);
    const Point3d eye = centre + gui_objects::normalized({0.45, -1, 0.35}) * distance;
    camera.setViewMatrix(Matrix4x4d::createLookAt(eye, centre, {0, 0, 1}));
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(fieldOfView, 1.0 * width / height,
                                                             distance - radius, distance + radius));

    addBoxEdges(camera, bounds).setColor(palette::slate);
}

} // namespace gallery
