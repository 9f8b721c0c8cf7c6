#include "render/picking/DrawablePath.h"

#include "scene/NodeRecords.h"

#include <osg/Point>
#include <osg/Transform>

#include <cmath>

namespace kz::openscenegraph {

bool DrawablePath::isEnabled(GLenum mode) const {
    const osg::StateSet* deciding = findStateSet([mode](const osg::StateSet& stateSet) {
        return stateSet.getMode(mode) != osg::StateAttribute::INHERIT;
    });
    return deciding && (deciding->getMode(mode) & osg::StateAttribute::ON);
}

PainterLayer DrawablePath::getNodeLayer() const {
    static const LayerBinMap layers = makeLayerBinMap();
    const osg::StateSet* deciding =
        findStateSet([](const osg::StateSet& stateSet) { return stateSet.useRenderBinDetails(); });
    return deciding ? lookupBinLayer(layers, deciding->getBinNumber()) : PainterLayer::Middle;
}

double DrawablePath::getStrokeWidth() const {
    // Not the line-width attribute, which keeps the pixel scale of the last picture.
    osg::ref_ptr<LineWidthUserData> line = findUserData<LineWidthUserData>(*nodes.back());
    if (const osg::StateSet* own = drawable.getStateSet(); own && !line) {
        if (const auto* point =
                dynamic_cast<const osg::Point*>(own->getAttribute(osg::StateAttribute::POINT)))
            return std::fmax(point->getSize(), 1);
        line = findUserData<LineWidthUserData>(*own);
    }
    return line ? std::fmax(line->getLineWidth(), 1) : 1;
}

osg::Matrixd DrawablePath::getTransform(std::size_t first, std::size_t last) const {
    osg::Matrixd matrix;
    for (std::size_t i = first; i < last; ++i)
        if (const osg::Transform* transform = nodes[i]->asTransform())
            transform->computeLocalToWorldMatrix(matrix, nullptr);
    return matrix;
}

} // namespace kz::openscenegraph
