#pragma once

#include "Dice.h"
#include "graphics/Scene.h"

namespace fuzz {

/// Property values. Most are sound, or nothing would get past the checks to be drawn; the rest are whatever
/// the property's type can hold.
class Values {
public:
    using Array = graphics::datatype::ArrayBase;
    using Size = std::vector<std::size_t>;

    explicit Values(Dice& dice) : dice_(dice), wildness_(dice.oneOf({0.0, 0.01, 0.03, 0.1, 0.3})) {}

    double number(double low, double high);
    template <class Enumeration>
    Enumeration upTo(Enumeration last) {
        return static_cast<Enumeration>(dice_.between(0, isWild() ? UINT8_MAX : static_cast<int>(last)));
    }
    gui_objects::Point3d point();
    gui_objects::Color4b color();
    gui_objects::Rectangle2d rectangle();
    gui_objects::Matrix4x4d matrix(gui_objects::Matrix4x4d sound);
    std::string text();

    /// Places around the cube from -1 to 1, some of them repeated or in line.
    Array vertices(std::size_t count);
    Array singles(const Size& size, double low, double high);
    Array doubles(const Size& size, double low, double high);
    Array bytes(const Size& size);
    Array indices(std::size_t count, std::size_t numVertices);
    Array strips(std::size_t numVertices);
    Array strings(std::size_t count);

private:
    bool isWild() { return dice_.chance(wildness_); }
    template <class T, class Make>
    Array array(const Size& size, Make makeElement);
    Array anyArray(Size size);

    Dice& dice_;
    double wildness_;
};

} // namespace fuzz
