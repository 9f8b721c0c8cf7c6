/*
 * Decides which drawables need clipping in software, and keeps their clipped copies. The attach
 * functions give each drawable a record with the clip planes and the clip node's matrix. When it
 * is drawn, makeClipRegion combines that record with the matrices in force, and ClippedCopy clips
 * again only if the region has changed. Points are row vectors, so matrix products apply from left
 * to right.
 */
#include "arrays/SoftwareClipping.h"

#include "scene/VisitorRecords.h"

#include <osg/ClipNode>
#include <osg/Geode>
#include <osg/State>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

/// The tree gives the matrix exactly, but where a subtree is repeated below the clip node, only the state
/// knows which copy is being drawn.
osg::Matrixd worldMatrixOf(const osg::Drawable& drawable, const osg::State& state) {
    for (const osg::Node* node = &drawable;
         node->getNumParents() > 0 && !dynamic_cast<const osg::ClipNode*>(node); node = node->getParent(0))
        if (node->getNumParents() > 1)
            return state.getModelViewMatrix() * state.getInitialInverseViewMatrix();
    return drawable.getWorldMatrices().front();
}

} // namespace

void attachSoftwareClippingValues(osg::Geode& geode, const osg::NodeVisitor& visitor, bool active,
                                  SoftwareClippingValues::Mode mode) {
    const auto clipNode = active ? findUserData<ClipPlaneEqUserData>(visitor) : nullptr;
    const osg::Vec4Array* planes = clipNode ? clipNode->getLocalPlanes() : nullptr;
    // The records share this one copy of the planes. Null stands for no planes, also when the list
    // is empty, and makeClipRegion tests for it.
    const osg::ref_ptr<osg::Vec4Array> clipData =
        planes && !planes->empty() ? new osg::Vec4Array(planes->begin(), planes->end()) : nullptr;
    const osg::Matrixd matrix = clipNode ? clipNode->getWorldMatrix() : osg::Matrixd::identity();

    for (unsigned i = 0; i < geode.getNumChildren(); ++i) {
        osg::Node& drawable = *geode.getChild(i);
        const auto record = findUserData<SoftwareClippingValues>(drawable);
        if (!record) {
            addUserData(drawable, new SoftwareClippingValues(active, mode, clipData, matrix));
            continue;
        }
        // An existing record keeps the mode it was made with. While inactive it also keeps its old
        // planes and matrix, which are replaced as soon as it is active again.
        record->setActive(active);
        if (active) {
            record->setClipData(clipData);
            record->setMatrix(matrix);
        }
    }
}

void markForSoftwareClipping(osg::Geode& geode, const osg::NodeVisitor& visitor) {
    constexpr double largestSafeRadius = 10'000;
    attachSoftwareClippingValues(geode, visitor, geode.getBound().radius() > largestSafeRadius,
                                 SoftwareClippingValues::Mode::AsStateSetSays);
}

bool needsSoftwareClipping(const osg::Matrixd& modelViewProjection, const osg::BoundingBox& box) {
    constexpr double safeViews = 1000;
    // This region has no planes of its own, so only the four sides of the view count.
    return !ClipRegion{modelViewProjection, safeViews}.contains(box);
}

bool ClipRegion::contains(const osg::BoundingBox& box) const {
    constexpr unsigned numCorners = 8;
    for (unsigned i = 0; i < numCorners; ++i) {
        const osg::Vec4d corner(box.corner(i), 1);
        const osg::Vec4d p = corner * modelViewProjection;
        const auto keepsCorner = [&](const osg::Vec4d& plane) { return plane * (corner * toPlanes) >= 0; };
        // The region is convex, so eight corners inside mean that the whole box is. With a half
        // size of 1000 and w = 2, x may reach 2000 either way. A negative w fails for any x, which
        // puts corners behind the eye outside, and the negated form does the same for NaN.
        if (!(std::abs(p.x()) <= viewHalfSize * p.w() && std::abs(p.y()) <= viewHalfSize * p.w() &&
              std::ranges::all_of(planes, keepsCorner)))
            return false;
    }
    return true;
}

ClipRegion makeClipRegion(const osg::State& state, const osg::Drawable& drawable,
                          const SoftwareClippingValues* planes, double viewHalfSize) {
    ClipRegion region{.modelViewProjection = state.getModelViewMatrix() * state.getProjectionMatrix(),
                      .viewHalfSize = viewHalfSize};
    if (planes && planes->getClipData()) {
        region.planes = planes->getClipData()->asVector();
        // Without a transform between the two, the planes stay exactly as they were given.
        if (const osg::Matrixd world = worldMatrixOf(drawable, state); world != planes->getMatrix())
            region.toPlanes = world * osg::Matrixd::inverse(planes->getMatrix());
    }
    return region;
}

bool ClippedCopy::update(const osg::Geometry& input, ClipRegion region) {
    // Only the region is compared, not the input, so an object must stay with one geometry whose
    // contents do not change.
    if (copy_ && region == region_)
        return false;
    // Made while the old copy lives: the drawing state knows arrays by their addresses.
    const osg::ref_ptr copy = new osg::Geometry;
    copy->setUseDisplayList(false);
    clipGeometry(ClipGeometryInput(input), region, *copy);
    // Stored only after clipping has succeeded: if clipGeometry throws, the old copy and its
    // region still belong together.
    copy_ = copy;
    region_ = std::move(region);
    return true;
}

} // namespace kz::openscenegraph
