#pragma once

#include "gui_objects/Font.h"

namespace jdraw {

/// The fonts of Java 2D. Java is not touched until a font is made.
class JdrawFontFactory final : public gui_objects::font::FontFactory {
public:
    static JdrawFontFactory& getInstance();

    std::shared_ptr<gui_objects::font::Font> createFont(const gui_objects::UTF16String& name,
                                                        FontWeightType weight, FontAngleType angle,
                                                        float points) override;
};

} // namespace jdraw
