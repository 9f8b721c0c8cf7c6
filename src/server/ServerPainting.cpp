/*
 * Paints the scene on a 2D surface without OpenGL, and serves prints and image requests.
 * `cullAndPaint` builds a `Paint` that updates the scene once, then culls each camera and paints
 * its layers one after another through a shared renderer. Printing borrows the same path with the
 * writer's size as a temporary viewport, while `getCData` asks the canvas for the image through
 * the proxy. Problems reach the client as exception events.
 */
#include "gui_objects/CData.h"
#include "kzcore/ImageWriter.h"
#include "kzcore/PainterRenderer.h"
#include "kzcore/SceneServerProxy.h"
#include "render/painter/PainterVisitors.h"
#include "scene/ScopeExit.h"
#include "server/ServerImpl.h"
#include "server/TransformDump.h"

namespace kz::openscenegraph {
namespace {

/// The viewport's size in whole pixels, from the origin. Empty without a viewport.
gui_objects::Rectangle2i getPixelArea(const osgUtil::SceneView& view) {
    const osg::Viewport* viewport = view.getViewport();
    // A viewport of zero width or height counts as none. The size is cut, not rounded: a width of
    // 560.9 gives 560.
    if (!viewport || !viewport->valid())
        return {};
    return {0, 0, static_cast<int>(viewport->width()), static_cast<int>(viewport->height())};
}

/// One call of `cullAndPaint`.
class Paint {
public:
    Paint(OsgSceneServer::Impl& impl, gui_objects::Draw2D& surface)
        : impl_(impl), view_(*impl.sceneView), surface_(surface) {
        renderer_.setLineSmoothing(impl.smoothing);
        renderer_.setTextSmoothing(impl.smoothing);
    }

    void run(bool clearBackground) {
        for (auto* log : {&impl_.logs.server, &impl_.logs.cameras, &drawingLog_, &projectionsLog_})
            log->writeLine("cullAndPaint");
        // Must come before the cameras are painted, because each layer dereferences the viewport.
        if (!view_.getViewport())
            return impl_.sendException(InvalidViewportException());

        // Ends the interval that the previous frame or paint started with its last `startPhase`.
        impl_.timings.stopPhase(RenderTimings::PreDraw);
        if (clearBackground)
            clear();
        impl_.cameras.dump(impl_.logs.cameras);
        impl_.update();
        for (unsigned index = 0; index < impl_.cameras.getNumCameras(); ++index)
            paintCamera(index);

        impl_.timings.startPhase();
        // The painters add their exceptions to `impl_` through the layer, so the collection is
        // complete only after the last camera.
        impl_.sendCollectedExceptions();
        impl_.sendLog(DebugChannel::Drawing, drawingLog_);
    }

private:
    void clear() {
        const RenderTimings::Scope timed(impl_.timings, RenderTimings::Clear);
        const osg::Vec4& color = view_.getClearColor();
        surface_.clearBackground(area_.getWidth(), area_.getHeight(),
                                 {color.r(), color.g(), color.b(), color.a()});
    }

    void paintCamera(unsigned index) {
        // The cull and all layers walk from the common root, so the selection has to last until
        // the camera's last layer is painted.
        const CameraList::Selection selection(impl_.cameras, index);
        const bool depthSorted = impl_.cameras.isDepthSorted(index);
        drawingLog_.writeLine("camera depthsort = ", depthSorted);

        logProjections("before cull");
        PainterCull cull(area_);
        cullScene(cull);
        logProjections("after cull");
        // Visited counts the nodes that the cull passed through, visible the geodes that it kept.
        impl_.statCounts.visited += cull.getNumNodesVisited();
        impl_.statCounts.visible += static_cast<int>(cull.getNodeSet().size());

        io_utils::DebugLogger sortLog = impl_.logs.openLog(DebugChannel::DepthSort);
        // The log's address also serves as the switch for sorting: only the middle layer of a
        // depth-sorted camera gets one. The other layers keep the order of the scene, whatever the
        // camera asks for.
        for (const PainterLayer layer : cull.getLayers())
            paintLayer(cull, cull.getLayerNodeSet(layer),
                       depthSorted && layer == PainterLayer::Middle ? &sortLog : nullptr);
        impl_.sendLog(DebugChannel::DepthSort, sortLog);
    }

    void cullScene(PainterCull& cull) {
        // The map assigns nodes to layers and so must be in place before the cull. It is made
        // ahead of the timer, which measures the cull alone.
        cull.setLayerBinMap(makeLayerBinMap());
        const RenderTimings::Scope timed(impl_.timings, RenderTimings::Cull);
        cull.cull(root_, RenderPass::AllLayers);
    }

    /// Sorted by depth when given a log for that, else in the order of the scene.
    void paintLayer(const PainterCull& cull, const NodeSet& nodes, io_utils::DebugLogger* sortLog) {
        // Each layer adds its own interval to `Draw`, so the opening and sending of the sort log
        // between cameras is left out.
        const RenderTimings::Scope timed(impl_.timings, RenderTimings::Draw);
        // The visitor gets both the geodes of the whole camera and the nodes of this layer, as it
        // walks the full scene again and has to pick out its share.
        const LayerToPaint layer{.globalStateSet = *view_.getGlobalStateSet(),
                                 .projection = view_.getProjectionMatrix(),
                                 .view = view_.getViewMatrix(),
                                 .viewport = *view_.getViewport(),
                                 .visibleGeodes = cull.getNodeSet(),
                                 .nodes = nodes,
                                 .lights = cull.getLightList(),
                                 .exceptions = impl_};
        const osg::ref_ptr<osg::NodeVisitor> visitor =
            sortLog ? makePainterDepthSortVisitor(layer, renderer_, *sortLog)
                    : makePainterCODVisitor(layer, renderer_);
        visitor->setTraversalMask(RenderPass::AllLayers);
        root_.accept(*visitor);
    }

    void logProjections(const char* heading) {
        // The dump walks the whole scene, twice for each camera, so it is skipped unless somebody
        // listens.
        if (!projectionsLog_.enabled())
            return;
        auto stream = projectionsLog_.str();
        stream << heading << '\n';
        root_.accept(*makeTransformDumpVisitor(stream));
    }

    OsgSceneServer::Impl& impl_;
    osgUtil::SceneView& view_;
    gui_objects::Draw2D& surface_;
    osg::Group& root_ = impl_.cameras.getRoot();
    // Taken once, before painting starts: the viewport must not change during the paint.
    const gui_objects::Rectangle2i area_ = getPixelArea(view_);
    io_utils::DebugLogger drawingLog_ = impl_.logs.openLog(DebugChannel::Drawing);
    io_utils::DebugLogger projectionsLog_ = impl_.logs.openLog(DebugChannel::Projections);
    // Has to stay below `surface_` and `drawingLog_`, which its initialiser uses.
    PainterRenderer renderer_{surface_, &drawingLog_};
};

} // namespace

void OsgSceneServer::cullAndPaint(gui_objects::Draw2D& surface, bool clearBackground) {
    Paint(*impl_, surface).run(clearBackground);
}

std::unique_ptr<gui_objects::CData> OsgSceneServer::printToImageWriter(int,
                                                                       std::unique_ptr<ImageWriter> writer) {
    impl_->logs.server.writeLine("printToImageWriter");

    // The writer's size is the print's alone: the requests that follow are about the canvas again.
    osgUtil::SceneView& view = *impl_->sceneView;
    // The captured reference keeps the canvas's viewport alive while the view holds another, and
    // the destructor puts it back on every way out, exceptions included.
    const ScopeExit restore(
        [&view, former = osg::ref_ptr(view.getViewport())] { view.setViewport(former.get()); });
    // A command that was read from text has no writer.
    view.setViewport(writer ? new osg::Viewport(0, 0, writer->getWidth(), writer->getHeight()) : nullptr);

    // A missing writer leaves the view without a viewport and so ends here, which is why the next
    // branch can use `writer` without a test.
    if (getPixelArea(view).isEmpty())
        impl_->sendException(InvalidViewportException());
    else if (const std::unique_ptr<gui_objects::Draw2D> surface = writer->createSurface())
        cullAndPaint(*surface, true);
    else
        impl_->sendException(InvalidViewportException("The image writer gave no surface to paint on."));
    // The result is empty whether or not the print worked: the picture goes to the writer's
    // surface, and failures are told by events.
    return std::make_unique<gui_objects::CData>();
}

std::unique_ptr<gui_objects::CData> OsgSceneServer::getCData(int, bool paint) {
    impl_->logs.server.writeLine("getCData");
    const gui_objects::Rectangle2i area = getPixelArea(*impl_->sceneView);
    // Unlike a print, this request returns null when there is no area to show.
    if (area.isEmpty()) {
        impl_->sendException(InvalidViewportException());
        return nullptr;
    }
    std::unique_ptr<gui_objects::CData> image =
        impl_->proxy.paintImage(area.getWidth(), area.getHeight(), paint);
    // Sends whatever was collected while the canvas made the image, instead of leaving it for the
    // next frame.
    impl_->sendCollectedExceptions();
    return image;
}

} // namespace kz::openscenegraph
