#pragma once

#include <memory>

namespace gui_objects {
class Draw2D;
}

namespace kz {

/// The target of a print. Made on the host's thread, used and destroyed on the rendering thread.
class ImageWriter {
public:
    virtual ~ImageWriter() = default;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    /// The surface to paint on. It must not outlive the writer.
    virtual std::unique_ptr<gui_objects::Draw2D> createSurface() = 0;
};

} // namespace kz
