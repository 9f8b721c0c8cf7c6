#include "canvas/ZEPHPeer.h"

#include "cairo/ImageWriters.h"
#include "canvas/Window.h"
#include "canvas/Work.h"
#include "gui_objects/Draw2D.h"
#include "services/OpenGLState.h"

#include <GL/gl.h>
#include <malloc.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace kz {
namespace {

using gui_objects::Image;
using gui_objects::Rectangle2i;
using gui_objects::scene_server::SceneServerProxy;

/// One update of the canvas, as the server's statistics see it.
class FrameBracket {
public:
    explicit FrameBracket(SceneServerProxy& proxy) : proxy_(proxy) { proxy.beginFrame(); }
    ~FrameBracket() { proxy_.clearTileRectangles(); }
    /// Not left to the destructor: a frame that failed has no statistics.
    void end() { proxy_.endFrame(); }

private:
    SceneServerProxy& proxy_;
};

bool isSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "Software"},
                               [&](const char* mark) { return renderer.find(mark) != renderer.npos; });
}

/// Mesa's software rasteriser reads the pending work of all its contexts while their own threads add to it,
/// and now and then crashes on what it finds. So its contexts take turns; they share its threads anyway.
[[nodiscard]] std::unique_lock<std::recursive_mutex> takeTurn(bool maybeSoftware) {
    static std::recursive_mutex turn;
    return maybeSoftware ? std::unique_lock(turn) : std::unique_lock<std::recursive_mutex>();
}

/// A software rasteriser allocates and frees tens of megabytes in each pass. Off the main thread the C
/// library unmaps every heap that falls empty, and a frame then spends a third of its time on page faults.
void keepFreedHeaps() {
    constexpr int heapBytes = 64 << 20;
    mallopt(M_TOP_PAD, heapBytes);
}

void turnUpright(Image& image) {
    for (int low = 0, high = image.getHeight() - 1; low < high; ++low, --high)
        std::swap_ranges(&image.at(0, low), &image.at(0, low) + image.getWidth(), &image.at(0, high));
}

} // namespace

void ZEPHPeer::attachProxy(SceneServerProxy& proxy) {
    proxy_ = &proxy;
    input_.emplace(proxy);
    thread_.emplace(proxy, [this] {
        const auto turn = takeTurn(software_);
        context_.reset();
    });
}

void ZEPHPeer::fillScreenInfo(gui_objects::scene_server::ScreenInfo& info) {
    // The canvas stands for the screen, so that a figure looks the same on every surface. A screen
    // without area would not be reported, and the client would start Java to ask for a resolution.
    info = {std::max(options_.width, 1), std::max(options_.height, 1),
            UpdateState::Settings().screenResolution};
}

void ZEPHPeer::expose() {
    if (std::exchange(exposePending_, true))
        return;
    postWork(*proxy_->getServer(), [this] {
        exposePending_ = false;
        drawFrame();
    });
}

void ZEPHPeer::postCommand(int clientId, std::unique_ptr<Command> command) {
    thread_->post(clientId, std::move(command));
}

void ZEPHPeer::computeTextBounds() {
    postWorkAndWait(*proxy_->getServer(), [this] { proxy_->computeTextLogicalBounds(); });
}

void ZEPHPeer::stop() {
    if (thread_)
        thread_->stop();
}

std::unique_ptr<GLContext> ZEPHPeer::createContext() const {
    if (options_.surface == Surface::Offscreen)
        return createOffscreenContext(options_.samples);
    // A window's own buffers could not hold a larger picture, and need not keep pixels that are covered.
    return drawIntoOwnFramebuffer(window_ ? window_->createContext() : createOffscreenContext(0),
                                  options_.samples);
}

void ZEPHPeer::replaceContext(const Window* window) {
    const auto turn = takeTurn(true);
    context_.reset();
    window_ = window;
    if (isPainting() && !window_)
        return;
    context_ = createContext();
    software_ = isSoftwareRenderer();
    if (software_)
        keepFreedHeaps();
    services::Graphics::State::OpenGLState::instance().setSoftwareOpenGL(software_);

    const std::unique_ptr<ContextId> former = std::exchange(contextId_, std::make_unique<ContextId>());
    proxy_->restart(contextId_->get(), true);
}

void ZEPHPeer::restartInSameContext() {
    if (isPainting())
        return;
    const auto turn = takeTurn(software_);
    context();
    proxy_->restart(contextId_->get(), false);
}

GLContext& ZEPHPeer::context() {
    if (!context_)
        replaceContext(window_);
    return *context_;
}

void ZEPHPeer::resize(int width, int height) {
    if (width < 0 || height < 0)
        return;
    options_.width = width;
    options_.height = height;
    proxy_->resize(0, 0, width, height);
}

void ZEPHPeer::drawFrame() {
    if (options_.width == 0 || options_.height == 0)
        return;
    if (isPainting()) {
        const Image picture = paint();
        if (window_) {
            const auto turn = takeTurn(software_);
            context().show(picture);
        }
        return;
    }
    const auto turn = takeTurn(software_);
    context().setSize(options_.width, options_.height);
    FrameBracket frame(*proxy_);
    proxy_->draw(contextId_->get(), false, 1, 1);
    context().present();
    frame.end();
}

Image ZEPHPeer::capture(const CaptureOptions& options) {
    const Rectangle2i area = gui_objects::Rectangle2d(0, 0, std::floor(options_.width * options.scale),
                                                      std::floor(options_.height * options.scale))
                                 .asRectangle2i();
    if (area.isEmpty())
        return {};
    if (isPainting() && options != CaptureOptions())
        throw std::invalid_argument("The painter neither scales, tiles nor flips a picture");
    if (isPainting())
        return paint();

    FrameBracket frame(*proxy_);
    Image image = options.tile > 0 ? drawInTiles(area.getWidth(), area.getHeight(), options)
                                   : drawAndRead(area.getWidth(), area.getHeight(), options);
    frame.end();
    return image;
}

Image ZEPHPeer::paint() {
    PictureWriter writer(options_.width, options_.height);
    FrameBracket frame(*proxy_);
    proxy_->paint(*writer.createSurface(), true);
    frame.end();
    return writer.getResult().get();
}

Image ZEPHPeer::drawAndRead(int width, int height, const CaptureOptions& options) {
    const auto turn = takeTurn(software_);
    context().setSize(width, height);
    proxy_->draw(contextId_->get(), options.flip, options.scale, options.scale);
    Image image = context().readPixels(width, height);
    if (options.flip)
        turnUpright(image);
    return image;
}

Image ZEPHPeer::drawInTiles(int width, int height, const CaptureOptions& options) {
    // OpenGL clips points and lines before it widens them, so each tile is drawn with a border to cut off.
    constexpr int borderPixels = 16;
    const int border = static_cast<int>(std::ceil(borderPixels * options.scale));
    const int tile = std::min(options.tile, std::max(width, height));

    Image picture(width, height);
    for (int bottom = 0; bottom < height; bottom += tile) {
        for (int left = 0; left < width; left += tile) {
            const Rectangle2i kept(left, bottom, std::min(left + tile, width),
                                   std::min(bottom + tile, height));
            const Rectangle2i drawn(std::max(left - border, 0), std::max(bottom - border, 0),
                                    std::min(kept.getXMax() + border, width),
                                    std::min(kept.getYMax() + border, height));
            proxy_->setTileRectangles(drawn.asRectangle2d(),
                                      Rectangle2i(0, 0, width, height).asRectangle2d());
            const Image part = drawAndRead(drawn.getWidth(), drawn.getHeight(), options);
            for (int y = bottom; y < kept.getYMax(); ++y)
                std::copy_n(&part.at(left - drawn.getXMin(), y - drawn.getYMin()), kept.getWidth(),
                            &picture.at(left, y));
        }
    }
    return picture;
}

} // namespace kz
