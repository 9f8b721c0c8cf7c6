/*
 * Tells how a drawable is drawn at one place in the scene, from the state sets and transforms
 * along its path. State is looked up from the drawable outwards, and the first state set that has
 * a say decides. Nothing is cached, so each call reads the scene as it stands.
 */
#include "render/picking/DrawablePath.h"

#include "lines_text/lines/AVCStateAttribute.h"
#include "lines_text/lines/WideLineGeometryDrawImpl.h"
#include "scene/NodeRecords.h"

#include <osg/Point>
#include <osg/Transform>

#include <algorithm>

namespace kz::openscenegraph {

bool DrawablePath::isEnabled(GLenum mode) const {
    const osg::StateSet* deciding = findStateSet([mode](const osg::StateSet& stateSet) {
        // A mode that a state set does not mention reads as INHERIT, which passes the question on
        // to the next one out.
        return stateSet.getMode(mode) != osg::StateAttribute::INHERIT;
    });
    // Masked, because the value may carry further flags: ON with OVERRIDE is 3, not 1. A mode that
    // no state set mentions counts as off.
    return deciding && (deciding->getMode(mode) & osg::StateAttribute::ON);
}

PainterLayer DrawablePath::getNodeLayer() const {
    static const LayerBinMap layers = makeLayerBinMap();
    const osg::StateSet* deciding =
        findStateSet([](const osg::StateSet& stateSet) { return stateSet.useRenderBinDetails(); });
    return deciding ? lookupBinLayer(layers, deciding->getBinNumber()) : PainterLayer::Middle;
}

StrokeStyle DrawablePath::getStrokeStyle() const {
    StrokeStyle style;
    const osg::StateSet* own = drawable.getStateSet();
    // Not the line-width attribute, which keeps the pixel scale of the last picture.
    osg::ref_ptr<LineWidthUserData> line = findUserData<LineWidthUserData>(*nodes.back());
    // The geode's record goes first; the drawable's state set is asked only when the geode has
    // none.
    if (own && !line)
        line = findUserData<LineWidthUserData>(*own);
    // As OpenGL draws it: no line is thinner than a pixel, nor a width that is no number.
    if (line)
        style.lineWidth = std::max(1.0, line->getLineWidth());
    if (const auto* point =
            own ? dynamic_cast<const osg::Point*>(own->getAttribute(osg::StateAttribute::POINT)) : nullptr)
        style.pointSize = point->getSize();
    style.roundPoints = isEnabled(GL_POINT_SMOOTH);
    const auto* wide = dynamic_cast<const WideLineGeometryDrawImpl*>(drawable.getDrawCallback());
    if (wide && wide->drawsStrips()) {
        const Stroke& stroke = wide->getStroke();
        style.strips = true;
        style.mitred = stroke.join == WideLineUserData::Join::Miter;
        style.squareCaps = stroke.cap == WideLineUserData::Cap::Square;
        style.snapsToPixelCentres = stroke.snapToPixelCentres;
    } else {
        const auto alignment = [](const osg::StateSet& stateSet) {
            return dynamic_cast<const AVCStateAttribute*>(
                stateSet.getAttribute(AVCStateAttribute::attributeType));
        };
        // The same lambda first serves as the test, where null means no such attribute, and then
        // reads the attribute from the state set found.
        if (const osg::StateSet* deciding = findStateSet(alignment))
            style.snapsToPixelCentres = alignment(*deciding)->isAligned();
    }
    return style;
}

// Each transform is multiplied in from the left, so the result takes a point from the innermost
// coordinates outwards. With a scale by 2 above a shift of 3, x = 1 becomes (1 + 3) * 2 = 8. An
// empty range gives the identity.
osg::Matrixd DrawablePath::getTransform(std::size_t first, std::size_t last) const {
    osg::Matrixd matrix;
    for (std::size_t i = first; i < last; ++i)
        if (const osg::Transform* transform = nodes[i]->asTransform())
            transform->computeLocalToWorldMatrix(matrix, nullptr);
    return matrix;
}

} // namespace kz::openscenegraph
