#pragma once

#include "gui_objects/RasterDraw2D.h"
#include "java/javlink/Environment.h"

namespace jdraw {

/// Paints on a Java `Graphics2D`. Each call has reached it when it returns.
class JavaDraw2D final : public gui_objects::RasterDraw2D {
public:
    /// The size is that of the image behind the graphics. The reference stays the caller's.
    JavaDraw2D(javlink::Object* graphics, int width, int height);

    void clearBackground(int width, int height, const gui_objects::Color4d& color) override;
    void setClip(const gui_objects::Rectangle2i& area) override;
    void strokeLine(std::span<const gui_objects::Point2d> points, bool closed,
                    const gui_objects::Pen& pen) override;

private:
    void blendRow(int x, int y, std::span<const gui_objects::Color4b> pixels) override;

    int height_;
    JObject surface_;
    javlink::Member clear_, setClip_, stroke_, blendRow_;
    std::vector<std::int32_t> packedRow_;
};

} // namespace jdraw
