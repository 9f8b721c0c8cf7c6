/*
 * Draws one frame of the scene with OpenGL. `cullAndDraw` builds a `Frame` that checks and binds
 * the context, clears once, records facts about the frame on the visitors, updates the scene and
 * then draws the cameras in the order of their list. Each camera is either depth peeled or drawn
 * in one pass, and both ways are given the same renderer, which times and counts its passes.
 * Exceptions collected on the way, OpenGL errors and the log go to the client after the last
 * camera.
 */
#include "lines_text/text/ContextTextures.h"
#include "render/peeling/TransparencyConditioningVisitor.h"
#include "scene/DepthPeelingControls.h"
#include "scene/Layers.h"
#include "scene/NodeRecords.h"
#include "scene/RenderingExceptions.h"
#include "scene/ScopeExit.h"
#include "scene/VisitorRecords.h"
#include "server/ServerImpl.h"

#include <osg/FrontFace>
#include <osg/GLExtensions>
#include <osg/Multisample>
#include <osgUtil/Statistics>

namespace kz::openscenegraph {
namespace {

using gui_objects::Rectangle2d;

// The zero stays when the driver refuses the name, since a failed query leaves its output alone.
GLint getInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

/// In kilobytes; 0 when the driver does not tell.
int queryFreeGpuMemory(unsigned contextId) {
    constexpr GLenum currentAvailableVideoMemory = 0x9049;
    constexpr GLenum renderbufferFreeMemory = 0x87FD;
    if (osg::isGLExtensionSupported(contextId, "GL_NVX_gpu_memory_info"))
        return getInteger(currentAvailableVideoMemory);
    GLint values[4] = {};
    if (osg::isGLExtensionSupported(contextId, "GL_ATI_meminfo"))
        glGetIntegerv(renderbufferFreeMemory, values);
    // The ATI query fills four values, of which the second is the largest free block. Without
    // either extension the array is still zero, so the answer is 0.
    return values[1];
}

/// Mesa stores a window's surface upside down, and so places the samples of its pixels otherwise than those
/// of a framebuffer object: only OpenGL can tell where they are. Empty where it cannot.
SamplePattern querySamplePattern(unsigned contextId, int samples) {
    SamplePattern pattern;
    const osg::GLExtensions& extensions = *osg::GLExtensions::Get(contextId, true);
    // A pixel with fewer than two samples has no pattern worth asking for. The function pointer is
    // tested as well, because a driver may announce the extension without providing the entry
    // point.
    if (samples < 2 || !osg::isGLExtensionOrVersionSupported(contextId, "GL_ARB_texture_multisample", 3.2f) ||
        !extensions.glGetMultisamplefv)
        return pattern;
    for (int i = 0; i < samples; ++i) {
        GLfloat position[2] = {};
        // The position is relative to the pixel, from 0 to 1 in both directions, so 0.5, 0.5 is
        // its centre.
        extensions.glGetMultisamplefv(GL_SAMPLE_POSITION, i, position);
        pattern.emplace_back(position[0], position[1]);
    }
    return pattern;
}

// OpenSceneGraph does not undo what it has pushed when an exception passes through it, so these two do.

void cull(osgUtil::SceneView& view) {
    osgUtil::CullVisitor& visitor = *view.getCullVisitor();
    // The settings are copied before the cull starts. An exception in mid-traversal would
    // otherwise leave the visitor with some inner camera's settings and a node path that still
    // names the nodes above the failure.
    const ScopeExit restore([&visitor, settings = osg::CullSettings(visitor)] {
        visitor.setCullSettings(settings);
        visitor.getNodePath().clear();
    });
    view.cull();
}

void drawCulled(osgUtil::SceneView& view) {
    osg::State& state = *view.getState();
    // The state knows arrays by their addresses, which new ones may have taken by the next draw.
    const ScopeExit forgetArrays([&state] {
        if (state.getCurrentVertexArrayState())
            state.disableAllVertexArrays();
    });
    try {
        view.draw();
    } catch (...) {
        // Popping alone changes only the record of what should be set; `apply` then brings OpenGL
        // in line with it, so that the next draw starts from a known state. The exception still
        // reaches the caller.
        state.popAllStateSets();
        state.apply();
        throw;
    }
}

class SceneRendererImpl final : public SceneRenderer {
public:
    /// Counting walks every drawable once more, so it is done only when somebody listens.
    explicit SceneRendererImpl(bool counting) : counting_(counting) {}

    void draw(RenderTimings& timings, RenderStatCounts& counts, osgUtil::SceneView& view,
              unsigned mask) override {
        // The mask decides which nodes this pass sees, and so has to be set before the cull.
        view.setCullMask(mask);
        timings.startPhase();
        cull(view);
        timings.stopPhase(RenderTimings::Cull);

        if (counting_) {
            osgUtil::Statistics statistics;
            // The statistics come from what the cull let through, so both counts grow by the same
            // number here. The painter, in contrast, counts visited and visible nodes separately.
            view.getStats(statistics);
            counts.visited += statistics.numDrawables;
            counts.visible += statistics.numDrawables;
        }

        timings.startPhase();
        drawCulled(view);
        timings.stopPhase(RenderTimings::Draw);
    }

private:
    bool counting_;
};

/// While it lives, a camera draws into another viewport, with a matrix applied after its projection.
class CameraOverride {
public:
    CameraOverride(osg::Camera& camera, const osg::Matrixd& afterProjection, osg::Viewport* viewport)
        : camera_(camera), projection_(camera.getProjectionMatrix()), viewport_(camera.getViewport()) {
        // OpenSceneGraph multiplies row vectors, so the right-hand matrix acts last, on
        // coordinates that are already projected.
        camera.setProjectionMatrix(projection_ * afterProjection);
        camera.setViewport(viewport);
    }
    ~CameraOverride() {
        camera_.setProjectionMatrix(projection_);
        camera_.setViewport(viewport_);
    }
    // A copy would put the former values back a second time, perhaps in the middle of another
    // override.
    CameraOverride(const CameraOverride&) = delete;
    CameraOverride& operator=(const CameraOverride&) = delete;

private:
    osg::Camera& camera_;
    osg::Matrixd projection_;
    // Holds a reference, because the camera may have had the only one and gives it up when the
    // other viewport is set.
    osg::ref_ptr<osg::Viewport> viewport_;
};

/// Stretches the tile's share of the output area over all of clip space.
osg::Matrixd makeTileMatrix(const Rectangle2d& tile, const Rectangle2d& area) {
    // For an area 800 wide from 0 and a tile from 400 to 800, sx is 800 / 400 = 2 and tx is 2 - 2
    // * 2 * 400 / 800 - 1 = -1. Clip x 0, the middle of the area, then lands on -1 and clip x 1
    // stays at 1. The tile must not be empty, as its size is a divisor.
    const double sx = area.getWidth() / tile.getWidth();
    const double sy = area.getHeight() / tile.getHeight();
    const double tx = sx - 2 * sx * (tile.getXMin() - area.getXMin()) / area.getWidth() - 1;
    const double ty = sy - 2 * sy * (tile.getYMin() - area.getYMin()) / area.getHeight() - 1;
    return osg::Matrixd::scale(sx, sy, 1) * osg::Matrixd::translate(tx, ty, 0);
}

/// One call of `cullAndDraw`.
class Frame {
public:
    Frame(OsgSceneServer::Impl& impl, unsigned contextId, bool flipY, const osg::Vec2d& scale)
        : impl_(impl), view_(*impl.sceneView), contextId_(contextId), flipY_(flipY), scale_(scale) {}

    void draw() {
        logStart();
        if (impl_.verifyContext && !verifyContext())
            return;
        bindContext();
        clear();
        impl_.cameras.dump(impl_.logs.cameras);
        deleteContextTextures(contextId_);

        publishFrameFacts();
        // These three records last until `draw` returns, which covers the update and the culls of
        // all cameras.
        const ScopedUserData<FlipYUserData> flip(*view_.getUpdateVisitor(), new FlipYUserData(flipY_));
        const ScopedUserData<TileViewportUserData> tile(*view_.getCullVisitor(), makeTileRecord());
        const ScopedUserData<ExceptionCollectionUserData> reports(*view_.getCullVisitor(),
                                                                  new ExceptionCollectionUserData(impl_));
        setFrontFace();
        impl_.update();
        for (unsigned index = 0; index < impl_.cameras.getNumCameras(); ++index)
            drawCamera(index);
        // The layers hold on to the state that they last drew with, textures and host arrays included.
        if (!peeled_)
            impl_.depthPeeler.releaseGLObjects();
        if (impl_.cameras.getNumCameras() == 0)
            letGoOfLastFrame();

        // Sent only now, since a cull or draw of any camera may have added to the collection.
        impl_.sendCollectedExceptions();
        impl_.reportOpenGLErrors();
        impl_.sendLog(DebugChannel::Drawing, log_);
        // Starts the interval up to the next frame or paint, which stops it as `PreDraw`.
        impl_.timings.startPhase();
    }

private:
    bool isTiled() const { return !impl_.tile.isEmpty(); }

    gui_objects::Rectangle2i getDrawingViewport() const {
        // A tile is drawn at the origin of its own picture, so only its size counts here, cut to
        // whole pixels.
        if (isTiled())
            return {0, 0, static_cast<int>(impl_.tile.getWidth()), static_cast<int>(impl_.tile.getHeight())};
        const osg::Viewport* v = view_.getViewport();
        return v ? gui_objects::Rectangle2i::fromSize(v->x(), v->y(), v->width(), v->height())
                 : gui_objects::Rectangle2i();
    }

    void logStart() {
        for (auto* log : {&impl_.logs.server, &impl_.logs.cameras, &log_})
            log->writeLine("cullAndDraw: contextId = ", contextId_);
        log_.writeLine("    viewport: [", area_.getXMin(), ", ", area_.getYMin(), ", ", area_.getWidth(),
                       ", ", area_.getHeight(), "]");
    }

    // Runs on each frame until it succeeds once. After a failure the flag stays set and nothing is
    // drawn, so the next frame checks again.
    bool verifyContext() {
        log_.writeLine("cullAndDraw: verifying OpenGL contextId = ", contextId_);
        // OpenGL gives no version string when no context is current.
        if (!glGetString(GL_VERSION)) {
            impl_.sendException(OpenGLInitializationException());
            return false;
        }
        GLint limits[2] = {};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, limits);
        if (area_.getWidth() > limits[0] || area_.getHeight() > limits[1]) {
            impl_.sendException(OpenGLViewportSizeException());
            return false;
        }
        impl_.verifyContext = false;
        return true;
    }

    void bindContext() {
        osg::State& state = *view_.getState();
        // From here on the server counts as having used OpenGL, and this is the context whose
        // objects it has to let go of.
        impl_.contextId = contextId_;
        state.setContextID(contextId_);
        // Left to itself, OpenSceneGraph takes the errors that the frame is to report.
        state.setCheckForGLErrors(osg::State::NEVER_CHECK_GL_ERRORS);
        if (view_.getViewport())
            state.setGlobalDefaultAttribute(view_.getViewport());

        // Each query may make the driver wait, so they are made only for a log that is on.
        if (log_.enabled()) {
            log_.writeLine("GL_MULTISAMPLE_ARB = ", getInteger(GL_MULTISAMPLE_ARB));
            log_.writeLine("GL_SAMPLES_ARB = ", getInteger(GL_SAMPLES_ARB));
        }
        if (impl_.collectStatistics)
            impl_.freeGpuMemory = queryFreeGpuMemory(contextId_);
    }

    void clear() {
        impl_.timings.stopPhase(RenderTimings::PreDraw);
        const RenderTimings::Scope timed(impl_.timings, RenderTimings::Clear);
        const osg::Vec4& color = view_.getClearColor();
        glClearColor(color.r(), color.g(), color.b(), color.a());
        // Depth 1 is the farthest value, so the first fragment at a pixel passes the `LEQUAL` test
        // of the default state. The cameras share this one clear: a later camera is tested against
        // the depths that earlier ones wrote.
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    /// These stay on the cull visitor until the next frame replaces them.
    void publishFrameFacts() {
        osg::NodeVisitor& cull = *view_.getCullVisitor();
        const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        const bool multisampled = osg::GLExtensions::Get(contextId_, true)->isMultisampleSupported;
        // Asking a context without multisampling would raise an OpenGL error, and the end of the
        // frame would report it to the client.
        const int samples = multisampled ? getInteger(GL_SAMPLES_ARB) : 0;
        // Kept in the server's state rather than in the frame, because hit tests come after the
        // frame is gone.
        impl_.samples = querySamplePattern(contextId_, samples);
        addUserData(cull, new FlipYUserData(flipY_));
        addUserData(cull, new GLVersionInfo(osg::getGLVersionNumber(), vendor ? vendor : ""));
        addUserData(cull, new PixelScaleUserData(scale_.x(), scale_.y()));
        addUserData(cull, new GraphicsSmoothingMode(samples));
    }

    // Unlike the drawing viewport, the record keeps the tile's offset.
    osg::ref_ptr<TileViewportUserData> makeTileRecord() const {
        if (!isTiled())
            return nullptr;
        const Rectangle2d& tile = impl_.tile;
        return new TileViewportUserData(
            new osg::Viewport(tile.getXMin(), tile.getYMin(), tile.getWidth(), tile.getHeight()));
    }

    /// The host's faces run clockwise, and a flip reverses that.
    void setFrontFace() {
        view_.getGlobalStateSet()->setAttribute(
            new osg::FrontFace(flipY_ ? osg::FrontFace::COUNTER_CLOCKWISE : osg::FrontFace::CLOCKWISE),
            osg::StateAttribute::PROTECTED);
    }

    // Without an output area the drawing viewport stands in for it. For a tile at the origin that
    // gives sx = 1 and tx = 1 - 0 - 1 = 0, which changes nothing. The mirror comes last, so the
    // tile is cut out first and then flipped within itself. `setFrontFace` must follow the same
    // flag, or front and back faces change places.
    osg::Matrixd computeCameraMatrix() const {
        const Rectangle2d area = impl_.outputArea.isEmpty() ? area_.asRectangle2d() : impl_.outputArea;
        const osg::Matrixd matrix = isTiled() ? makeTileMatrix(impl_.tile, area) : osg::Matrixd();
        return flipY_ ? matrix * osg::Matrixd::scale(1, -1, 1) : matrix;
    }

    // Each branch returns a new viewport, so the camera's own object is not altered. In a tiled
    // frame every camera fills the tile; otherwise the scale applies to position and size, so 560
    // by 420 at a scale of 2 becomes 1120 by 840.
    osg::ref_ptr<osg::Viewport> computeCameraViewport(const osg::Camera& camera) const {
        if (isTiled())
            return new osg::Viewport(0, 0, impl_.tile.getWidth(), impl_.tile.getHeight());
        const osg::Viewport* own = camera.getViewport() ? camera.getViewport() : view_.getViewport();
        if (!own)
            return new osg::Viewport;
        return new osg::Viewport(own->x() * scale_.x(), own->y() * scale_.y(), own->width() * scale_.x(),
                                 own->height() * scale_.y());
    }

    void drawCamera(unsigned index) {
        osg::Camera& camera = impl_.cameras.getCamera(index);
        // Both guards last until the camera is finished. They end in reverse order, so the camera
        // has its own projection and viewport back before the selection is dropped.
        const CameraList::Selection selection(impl_.cameras, index);
        const CameraOverride placed(camera, computeCameraMatrix(), computeCameraViewport(camera));
        const bool depthSorted = impl_.cameras.isDepthSorted(index);
        // Peeling is tried only for depth-sorted cameras. When it declines, the single pass still
        // draws the camera, so none is skipped.
        if (!(depthSorted && tryToPeel(camera)))
            drawInOnePass(depthSorted);
    }

    /// False when the camera does not ask for it, the context cannot do it, or nothing is transparent.
    bool tryToPeel(osg::Camera& camera) {
        const auto method = findUserData<TransparencyMethod>(camera);
        if (!method || !method->isDepthPeeling() ||
            !DepthPeelingControls::instance().isDepthPeelingUsable(contextId_))
            return false;

        // Walks the camera's children to find out whether anything is transparent. The time is
        // booked under `Conditioning` even if the answer is no.
        TransparencyConditioningVisitor visitor;
        impl_.timings.startPhase();
        camera.traverse(visitor);
        visitor.conditionTransparentState();
        impl_.timings.stopPhase(RenderTimings::Conditioning);
        if (!visitor.hasTransparency())
            return false;

        impl_.depthPeeler.peelCamera(camera, view_, impl_.timings, impl_.statCounts, renderer_, visitor);
        ++impl_.peeledCameras;
        // Keeps the peeler's OpenGL objects for the next frame; a frame in which no camera was
        // peeled releases them.
        peeled_ = true;
        return true;
    }

    /// The scene view holds on to what it drew, host arrays and buffer objects included, until its next pass.
    void letGoOfLastFrame() {
        // With cameras, drawing them is that next pass. Without any, an empty one is run directly,
        // past the renderer, so that it enters neither the timings nor the counts.
        cull(view_);
        drawCulled(view_);
    }

    void drawInOnePass(bool depthSorted) {
        // Without the depth test, whatever is drawn later covers what came before, so the order of
        // drawing decides. The mode is set for each camera because the global state set outlives
        // both camera and frame.
        view_.getGlobalStateSet()->setMode(GL_DEPTH_TEST,
                                           depthSorted ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
        log_.writeLine("camera depthsort = ", depthSorted ? "true" : "false");
        renderer_.draw(impl_.timings, impl_.statCounts, view_, RenderPass::AllLayers);
    }

    OsgSceneServer::Impl& impl_;
    osgUtil::SceneView& view_;
    const unsigned contextId_;
    const bool flipY_;
    const osg::Vec2d scale_;
    // The initialisers below run in the order of declaration and read `impl_` and `view_`, so they
    // have to stay after those two.
    const gui_objects::Rectangle2i area_ = getDrawingViewport();
    io_utils::DebugLogger log_ = impl_.logs.openLog(DebugChannel::Drawing);
    SceneRendererImpl renderer_{impl_.collectStatistics};
    bool peeled_ = false;
};

} // namespace

void OsgSceneServer::cullAndDraw(unsigned contextId, bool flipY, double scaleX, double scaleY) {
    // The frame object lasts for this call only; whatever later requests need is stored in the
    // server's `Impl`.
    Frame(*impl_, contextId, flipY, {scaleX, scaleY}).draw();
}

} // namespace kz::openscenegraph
