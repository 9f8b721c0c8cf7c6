/*
 * Drives a canvas whose painting happens in Java, by calling methods of the peer object and then
 * running the events that came back. Construction gets the peer from the new proxy, opens the
 * canvas and sets its size.
 */
#include "canvas/JavaCanvas.h"

#include "java/JavaSceneServerPeerOwner.h"
#include "java/javlink/Instance.h"
#include "kzcore/Renderer.h"
#include "services/Reports.h"
#include "vy/Typed.h"

namespace kz {
namespace {

/// From an array of height x width x 3, whose first row is the top one.
gui_objects::Image toImage(const vyArray& planes) {
    const auto bytes = vy::elements<std::uint8_t>(&planes);
    if (bytes.empty())
        return {};
    // The red, green and blue planes follow one another, each stored column by column from the
    // top. With 2 rows and 3 columns, 18 bytes make planes of 6, and byte 0 lands at (0, 1), byte
    // 1 at (0, 0).
    const std::size_t planeSize = bytes.size() / 3;
    const int height = static_cast<int>(vyGetM(&planes));
    gui_objects::Image image(static_cast<int>(planeSize / height), height);
    std::size_t next = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = height - 1; y >= 0; --y, ++next)
            image.at(x, y) = {bytes[next], bytes[planeSize + next], bytes[2 * planeSize + next]};
    return image;
}

} // namespace

JavaCanvas::JavaCanvas(int width, int height, EventSink* sink) {
    auto proxy = createJavaSceneServer();
    peer_ = dynamic_cast<JavaSceneServerPeerOwner&>(*proxy).getPeer();
    if (!peer_)
        throw javlink::JavaUnavailableException();
    open(std::move(proxy), sink);
    resize(width, height);
}

JavaCanvas::~JavaCanvas() {
    // An exception that left a destructor would end the process, so a failed close is only
    // reported.
    try {
        close();
    } catch (const std::exception& error) {
        services::reportError(error);
    }
    release();
}

gui_objects::Image JavaCanvas::capture() {
    requireOpen("take a picture");
    const vy::ArrayPtr planes = getClient().getCData(true, *this);
    return planes ? toImage(*planes) : gui_objects::Image();
}

void JavaCanvas::resize(int width, int height) {
    javlink::callMethod(peer_, "setSize", "(II)V", {width, height});
    finish();
}

void JavaCanvas::movePointer(int x, int y) {
    javlink::callMethod(peer_, "movePointer", "(II)V", {x, y});
    finish();
}

void JavaCanvas::close() {
    markClosed();
    javlink::callMethod(peer_, "setSceneServerProxyHandle", "(J)V", {javlink::toHandle(nullptr)});
}

} // namespace kz
