/*
 * Fills a polygon's outline with OSG's tessellator, changing the geometry in place. The steps
 * depend on their order: vertices that are not finite end the work early, then the arrays become
 * stock ones, the byte colours are widened to floats for the tessellator to mix, and afterwards
 * they are rounded back to bytes.
 */
#include "peers/Tessellation.h"

#include "arrays/Elements.h"
#include "arrays/SafeBounds.h"
#include "arrays/StockCopy.h"

#include <osg/Geometry>
#include <osgUtil/Tessellator>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

// `From` must match the elements that the colour array has at that moment, so widening has to come
// before narrowing.
template <class From, class To>
void convertColors(osg::Geometry& geometry, To (*convert)(const From&)) {
    const osg::Array* colors = geometry.getColorArray();
    if (!colors)
        return;
    const osg::ref_ptr converted = new StockArrayOf<To>(colors->getNumElements());
    std::ranges::transform(elementsOf<From>(colors), converted->begin(), convert);
    geometry.setColorArray(converted, colors->getBinding());
}

osg::Vec4f widen(const osg::Vec4ub& color) {
    return osg::Vec4f(color.r(), color.g(), color.b(), color.a());
}

// Rounds to the nearest byte; a plain cast would cut 254.99 down to 254.
osg::Vec4ub narrow(const osg::Vec4f& color) {
    return osg::Vec4ub(std::lround(color.r()), std::lround(color.g()), std::lround(color.b()),
                       std::lround(color.a()));
}

} // namespace

void tessellate(osg::Geometry& geometry) {
    if (!std::ranges::all_of(elementsOf<osg::Vec3f>(geometry.getVertexArray()), isFinite))
        return geometry.setPrimitiveSetList({});

    useStockArrays(geometry);
    // Where edges cross, four colours are mixed. In bytes each share would be rounded down, alpha included.
    convertColors(geometry, widen);

    const osg::ref_ptr tessellator = new osgUtil::Tessellator;
    tessellator->setTessellationType(osgUtil::Tessellator::TESS_TYPE_GEOMETRY);
    tessellator->setBoundaryOnly(false);
    // Under the odd rule the middle of a five-pointed star, which its outline goes round twice,
    // stays open.
    tessellator->setWindingType(osgUtil::Tessellator::TESS_WINDING_ODD);
    tessellator->retessellatePolygons(geometry);

    convertColors(geometry, narrow);
}

} // namespace kz::openscenegraph
