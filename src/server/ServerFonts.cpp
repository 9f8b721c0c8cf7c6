/*
 * Keeps the server's fonts under cookies and measures text with them. A factory, set once, makes
 * fonts; making one does not register it, which is a separate call. A request for text bounds
 * either goes out through the proxy or, in the back end's version, is answered here from a
 * registered font.
 */
#include "server/ServerImpl.h"
#include "vy/Unicode.h"

namespace kz::openscenegraph {

using namespace gui_objects::font;

void OsgSceneServer::setFontFactory(FontFactory* factory) {
    impl_->logs.serverText.writeLine("setFontFactory(", factory, ")");
    // A second call throws, even with the same factory. The server holds a bare pointer and does
    // not delete it, so the factory must outlive its use here.
    if (impl_->fontFactory)
        throw InvalidStateException();
    impl_->fontFactory = factory;
}

std::shared_ptr<Font> OsgSceneServer::createFont(const gui_objects::UTF16String& name, FontWeightType weight,
                                                 FontAngleType angle, float points) {
    io_utils::DebugLogger& log = impl_->logs.serverText;
    log.writeLine("createFont(", vy::toUtf8(name), ",", points, ",", static_cast<int>(weight), ",",
                  static_cast<int>(angle), ")");
    // The factory has to be set before the first font is asked for.
    if (!impl_->fontFactory)
        throw InvalidStateException();
    std::shared_ptr<Font> font = impl_->fontFactory->createFont(name, weight, angle, points);
    log.writeLine("    created font ref: ", font);
    return font;
}

void OsgSceneServer::registerFont(Cookie cookie, std::shared_ptr<Font> font) {
    impl_->logs.serverText.writeLine("registerFont(", cookie, ",", font, ")");
    impl_->fonts.insert(cookie, std::move(font));
}

void OsgSceneServer::unregisterFont(Cookie cookie) {
    impl_->logs.serverText.writeLine("unregisterFont(", cookie, ")");
    impl_->fonts.erase(cookie);
}

std::shared_ptr<Font> OsgSceneServer::findFont(Cookie cookie) {
    impl_->logs.serverText.writeLine("findFont(", cookie, ")");
    const std::shared_ptr<Font>& font = impl_->fonts.at(cookie);
    impl_->logs.serverText.writeLine("    found: ", font);
    // Returns a shared pointer of its own, so the caller's font survives a later `unregisterFont`.
    return font;
}

gui_objects::Rectangle2d OsgSceneServer::getTextLogicalBounds(const TextBoundsRequest& request) {
    impl_->logs.serverText.writeLine("getTextLogicalBounds(...)");
    return impl_->proxy.getTextLogicalBounds(request);
}

gui_objects::Rectangle2d OsgSceneServer::getTextLogicalBoundsBackEnd(const TextBoundsRequest& request) {
    impl_->logs.serverText.writeLine("getTextLogicalBoundsBackEnd(...)");
    const std::shared_ptr<Font> font = findFont(request.font);
    // A cookie may stand for a null font, which yields a default rectangle instead of an error.
    if (!font)
        return {};
    // The text handler takes a colour even when only bounds are wanted, so this one has no effect
    // on the result.
    constexpr gui_objects::Color4b black{0, 0, 0, 255};
    return font
        ->createTextHandler(request.interpreter, request.props, ImageType::BoundsOnly, request.smoothing,
                            static_cast<float>(request.pixelsPerPoint), black, request.lines)
        ->getLogicalBounds();
}

} // namespace kz::openscenegraph
