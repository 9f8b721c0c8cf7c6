#pragma once

#include "kzcore/Exceptions.h"
#include "scene/PeerNodes.h"

namespace graphics::primitive {
class Text;
namespace world {
class Text;
}
} // namespace graphics::primitive

namespace kz::openscenegraph {

using UnconvertableCoordinateException = KeyedException<"KORVAX:kzcore:Text", "UnconvertableCoordinate">;

/// A `TextNode` with one `TextDrawable` for each vertex that has something to say. They get their font later.
///
/// Throws `NullArrayException` without vertices or strings, `UnconvertableCoordinateException`, and a
/// `PropertyException` for strings that are not characters or do not match the vertices in number.
LeafPeer createTextPeer(graphics::primitive::world::Text& text, const PeerRequest& request);

/// A group that no clip plane cuts. Unless the units are data, its children are in the pixels of the canvas.
GroupPeer createTextCompPeer(graphics::primitive::Text& text, const PeerRequest& request);

} // namespace kz::openscenegraph
