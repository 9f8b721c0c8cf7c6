#include "canvas/ZEPHPeer.h"

#include "cairo/ImageWriters.h"
#include "canvas/Window.h"
#include "canvas/Work.h"
#include "gui_objects/Draw2D.h"
#include "services/OpenGLState.h"

#include <GL/gl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <utility>

namespace kz {
namespace {

using gui_objects::Image;
using gui_objects::Rectangle2i;
using gui_objects::scene_server::SceneServerProxy;

/// OpenGL clips points and lines before it widens them, so each tile is drawn with a border to cut off.
constexpr int tileBorderPixels = 16;
/// Cairo's pictures, on which a canvas without OpenGL paints, go no further.
constexpr int largestPaintedSide = 32767;
constexpr double bytesPerPixel = sizeof(gui_objects::Color4b);
/// Of the bounds that a refusal names, rounded inwards.
constexpr int shownDigits = 3;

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

int getTileBorder(double scale) {
    return static_cast<int>(std::ceil(tileBorderPixels * scale));
}

/// What the system could give without swapping: free pages, and the caches that it would drop for them.
double getFreeMemory() {
    std::ifstream info("/proc/meminfo");
    std::string name;
    double kibibytes = 0;
    while (info >> name >> kibibytes && name != "MemAvailable:")
        info.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    constexpr double bytesPerKibibyte = 1024;
    if (name == "MemAvailable:")
        return kibibytes * bytesPerKibibyte;
    return static_cast<double>(sysconf(_SC_AVPHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double roundTo(double value, double (*round)(double)) {
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - shownDigits + 1);
    return round(value / unit) * unit;
}

std::string describe(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

bool tryResize(GLContext& context, int width, int height) {
    try {
        context.setSize(width, height);
        return true;
    } catch (const SurfaceTooLargeException&) {
        return false;
    }
}

/// A renderer may refuse a surface within the limits that it states, for want of memory; so the largest is
/// found by making it. Each that is made costs its memory and time, so the sizes shrink by a sixteenth until
/// one fits, rather than close in on the exact limit.
int measureLargestSurface(GLContext& context) {
    int side = context.getSizeLimit();
    while (side > 1 && !tryResize(context, side, side))
        side -= std::max(side / 16, 1);
    return side;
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

    largestSurface_.reset();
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

bool ZEPHPeer::fitsOneSurface(int width, int height) {
    const auto turn = takeTurn(software_);
    const int limit = context_ ? context_->getSizeLimit() : largestPaintedSide;
    if (width < 0 || height < 0 || std::max(width, height) > limit)
        return false;
    return width == 0 || height == 0 || !context_ || tryResize(*context_, width, height);
}

int ZEPHPeer::getLargestSurface() {
    if (!context_)
        return largestPaintedSide;
    if (!largestSurface_) {
        const auto turn = takeTurn(software_);
        largestSurface_ = measureLargestSurface(*context_);
    }
    return *largestSurface_;
}

void ZEPHPeer::resize(int width, int height) {
    if (!fitsOneSurface(width, height))
        throw CanvasSizeException(std::to_string(width), std::to_string(height),
                                  std::to_string(getLargestSurface()));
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
    const Rectangle2i area = measurePicture(options.scale);
    if (area.isEmpty())
        return {};
    if (isPainting() && options != CaptureOptions())
        throw std::invalid_argument("The painter neither scales, tiles nor flips a picture");
    if (isPainting())
        return paint();

    context(); // whose limits the picture meets
    const int tile = chooseTile(area, options);
    FrameBracket frame(*proxy_);
    Image image = tile > 0 ? drawInTiles(area.getWidth(), area.getHeight(), tile, options)
                           : drawAndRead(area.getWidth(), area.getHeight(), options);
    frame.end();
    return image;
}

Rectangle2i ZEPHPeer::measurePicture(double scale) {
    if (!std::isfinite(scale) || scale <= 0)
        throw InvalidScaleException(describe(scale));
    if (options_.width == 0 || options_.height == 0)
        return {};
    const double width = std::floor(options_.width * scale);
    const double height = std::floor(options_.height * scale);
    if (std::min(width, height) < 1 || std::max(width, height) > INT_MAX ||
        width * height * bytesPerPixel > getFreeMemory())
        refuseScale(scale);
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

void ZEPHPeer::refuseScale(double scale) {
    const double width = options_.width;
    const double height = options_.height;
    const double longer = std::max(width, height);
    const double inMemory = std::sqrt(getFreeMemory() / (bytesPerPixel * width * height));
    const double inOnePiece = getLargestSurface() / longer;
    // The widest border that `chooseTile` allows.
    const int widestBorder = getLargestSurface() / 4;
    const double inTiles = static_cast<double>(widestBorder) / tileBorderPixels;
    const double least = roundTo(1 / std::min(width, height) * (1 + 1e-9), std::ceil);
    const double most =
        roundTo(std::min({inMemory, INT_MAX / longer, std::max(inOnePiece, inTiles)}), std::floor);
    throw ScaleOutOfRangeException(describe(scale), describe(std::floor(width * scale)),
                                   describe(std::floor(height * scale)), describe(least), describe(most));
}

int ZEPHPeer::chooseTile(const Rectangle2i& picture, const CaptureOptions& options) {
    const int border = getTileBorder(options.scale);
    if (options.tile == 0) {
        if (fitsOneSurface(picture.getWidth(), picture.getHeight()))
            return 0;
        // A tile keeps at least a quarter of what it draws, or the picture would take ever longer.
        const int tile = getLargestSurface() - 2 * border;
        if (tile < 2 * border)
            refuseScale(options.scale);
        return tile;
    }

    // A tile is drawn together with its border, as far as the picture reaches.
    const auto drawn = [&](int side) {
        return static_cast<int>(std::min<std::int64_t>(side, std::int64_t{options.tile} + 2 * border));
    };
    if (options.tile > 0 && fitsOneSurface(drawn(picture.getWidth()), drawn(picture.getHeight())))
        return options.tile;
    const int largest = getLargestSurface();
    throw InvalidTileException(std::to_string(options.tile), std::to_string(border), std::to_string(largest),
                               std::to_string(std::max(largest - 2 * border, 1)));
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

Image ZEPHPeer::drawInTiles(int width, int height, int tileSize, const CaptureOptions& options) {
    const int border = getTileBorder(options.scale);
    const int tile = std::min(tileSize, std::max(width, height));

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
