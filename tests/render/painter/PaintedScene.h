/*
 * Holds a scene below one orthographic camera and paints it into a picture of 100 by 100 pixels,
 * sorted by depth or in scene order. A paint culls the camera first, then sends a new visitor
 * through it for each layer found. The fixture is itself the collection to which the painters
 * report their exceptions. The scene lasts until reset(), while the exceptions are replaced at
 * each paint.
 */
#pragma once

#include "cairo/ImageWriters.h"
#include "kzcore/DebugLogger.h"
#include "kzcore/ExceptionCollection.h"
#include "kzcore/PainterRenderer.h"
#include "render/painter/PainterVisitors.h"
#include "support/Pictures.h"

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>

namespace test {

/// Paints a scene graph made by hand, for what no peer would make. Its camera's x and y are pixels.
class PaintedScene : public testing::Test, public kz::renderer::ExceptionCollection {
protected:
    static constexpr int size = 100;
    using Vertices = std::vector<osg::Vec3f>;

    PaintedScene() { reset(); }

    void reset() {
        camera = new osg::Camera;
        camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
        // The eye is at z = 200 and looks down the z axis. With planes at distances 100 and 300, z
        // from -100 to 100 is in view, and a greater z is nearer.
        camera->setViewMatrix(osg::Matrixd::translate(0, 0, -200));
        camera->setProjectionMatrixAsOrtho(0, size, 0, size, 100, 300);
    }

    /// Adds a geode with one geometry.
    osg::Geometry& add(GLenum mode, const Vertices& vertices, gui_objects::Color4b color = black) {
        const osg::ref_ptr geometry = new osg::Geometry;
        geometry->setVertexArray(new osg::Vec3Array(vertices.begin(), vertices.end()));
        const osg::Vec4ub bytes(color.red, color.green, color.blue, color.alpha);
        geometry->setColorArray(new osg::Vec4ubArray(1, &bytes), osg::Array::BIND_OVERALL);
        geometry->addPrimitiveSet(new osg::DrawArrays(mode, 0, vertices.size()));
        const osg::ref_ptr geode = new osg::Geode;
        geode->addDrawable(geometry);
        camera->addChild(geode);
        // The reference holds as long as the geode keeps the geometry; after reset() a caller
        // needs a ref_ptr of its own.
        return *geometry;
    }

    /// Clockwise.
    static Vertices box(float left, float bottom, float right, float top, float z = 0) {
        return {{left, bottom, z}, {left, top, z}, {right, top, z}, {right, bottom, z}};
    }

    gui_objects::Image paint(bool depthSorted) {
        using namespace kz::openscenegraph;
        // Without this, the texts and identifiers would include those of earlier paints.
        exceptions.clear();
        kz::PictureWriter writer(size, size);
        auto picture = writer.getResult();
        {
            // Surface and renderer live in this block, so both are gone before the picture is
            // fetched.
            const auto surface = writer.createSurface();
            kz::PainterRenderer renderer(*surface);
            const osg::ref_ptr global = new osg::StateSet;
            const osg::ref_ptr viewport = new osg::Viewport(0, 0, size, size);
            const osg::Matrixd identity;
            PainterCull cull({0, 0, size, size});
            cull.cull(*camera, RenderPass::AllLayers);
            // All layers share one renderer, so a later layer is painted over an earlier one.
            for (const PainterLayer rank : cull.getLayers()) {
                const NodeSet& nodes = cull.getLayerNodeSet(rank);
                const LayerToPaint layer{
                    *global, identity, identity, *viewport, cull.getNodeSet(), nodes, cull.getLightList(),
                    *this};
                // The visitor is a temporary that lasts until accept() returns. The log goes to
                // the sorting visitor alone.
                camera->accept(*(depthSorted ? makePainterDepthSortVisitor(layer, renderer, log)
                                             : makePainterCODVisitor(layer, renderer)));
            }
        }
        return picture.get();
    }

    /// Of the last paint.
    std::vector<std::string> getTexts() const { return collect(&kz::RenderingException::getText); }
    std::vector<std::string> getIdentifiers() const {
        return collect(&kz::RenderingException::getIdentifier);
    }

    osg::ref_ptr<osg::Camera> camera;
    // Tests may change this between paints; the painters read it through getWarningLevel().
    Orvanta::System::Level warningLevel = Orvanta::System::Level::Warning;
    kz::io_utils::DebugLogger log;
    std::vector<kz::RenderingException> exceptions;

private:
    Orvanta::System::Level getWarningLevel() const override { return warningLevel; }
    void addException(const kz::RenderingException& exception) override { exceptions.push_back(exception); }

    // Takes the getter as a member pointer, so that texts and identifiers share one loop and keep
    // the order in which they were reported.
    std::vector<std::string> collect(const std::string& (kz::RenderingException::*get)() const) const {
        std::vector<std::string> strings;
        for (const kz::RenderingException& exception : exceptions)
            strings.push_back((exception.*get)());
        return strings;
    }
};

} // namespace test
