/*
 * Paints the scene into a Java image and copies its pixels into planar RGB data. The image, its
 * graphics object and the drawing surface are made in that order, the server paints, and only then
 * are the pixels read back and rearranged.
 */
#include "server/java/JavaImage.h"

#include "java/jdraw/JavaDraw2D.h"
#include "server/OsgSceneServer.h"
#include "server/java/JavaMember.h"

namespace kz::openscenegraph {
namespace {

using gui_objects::CData;
using jdraw::JObject;

JObject createImage(int width, int height) {
    constexpr const char* className = "java.awt.image.BufferedImage";
    // Looked up once for all images. If the look-up throws, the static stays uninitialized and the
    // next call tries again.
    static const int argb = [&] {
        const jdraw::JClass type = require(xrjFindClass(className));
        return xrjGetStaticIntField(type.get(), require(xrjGetStaticField(type.get(), "TYPE_INT_ARGB", "I")));
    }();
    return createJavaObject(className, "(III)V", {width, height, argb});
}

JObject getPixels(const JObject& image) {
    const JObject context = createJavaObject("com.orvanta.kz.jdraw.GraphicsContext", "(Z)V", {true});
    return JavaMember("GetPixelsFromBufferedImage", "(Ljava/awt/image/BufferedImage;)[I")
        .call<JObject>(context, {image.get()});
}

/// The pixels come row by row. Their alpha is dropped.
void argbToPlanarRGB(std::size_t width, std::size_t height, std::span<const std::uint32_t> pixels,
                     std::span<std::uint8_t> bytes) {
    // Writes a whole red plane, then green, then blue, each column by column. In a 2 by 2 image a
    // plane takes pixels 0, 2, 1, 3. A pixel 0xFF102030 gives 0x10, 0x20 and 0x30, one to each
    // plane; the cast cuts off the higher bits. The output needs room for 3 * width * height
    // bytes.
    constexpr int redShift = 16, greenShift = 8, blueShift = 0;
    auto next = bytes.begin();
    for (const int shift : {redShift, greenShift, blueShift})
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t y = 0; y < height; ++y)
                *next++ = static_cast<std::uint8_t>(pixels[y * width + x] >> shift);
}

} // namespace

std::unique_ptr<CData> paintJavaImage(OsgSceneServer& server, int width, int height) {
    const JObject image = createImage(width, height);
    const auto graphics = JavaMember("createGraphics", "()Ljava/awt/Graphics2D;").call<JObject>(image);
    jdraw::JavaDraw2D surface(graphics.get(), width, height);
    server.cullAndPaint(surface, true);

    auto data = std::make_unique<CData>(width, height);
    javlink::readArray<std::uint32_t>(getPixels(image), [&](std::span<const std::uint32_t> pixels) {
        argbToPlanarRGB(data->getWidth(), data->getHeight(), pixels, data->getData());
    });
    return data;
}

} // namespace kz::openscenegraph
