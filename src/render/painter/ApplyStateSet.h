#pragma once

namespace kz {
class PainterRenderer;
namespace renderer {
class ExceptionCollection;
}
} // namespace kz

namespace kz::openscenegraph {

class MergedStateSet;

/// Gives the renderer these attributes and modes, and its defaults for all others. State that it cannot
/// draw is added to the collection, if that wants to hear of it. Throws `InvalidTextureException`.
void applyStateSet(PainterRenderer& renderer, const MergedStateSet& stateSet,
                   renderer::ExceptionCollection& exceptions);

} // namespace kz::openscenegraph
