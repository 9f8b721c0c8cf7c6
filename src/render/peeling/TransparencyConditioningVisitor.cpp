/*
 * Walks the scene to collect the state sets and geodes that matter to peeling, changes them in
 * place between passes, and puts them back at the end. The walk carries the nearest state set that
 * names a render bin down to the drawables, which are sorted by it into transparent and opaque.
 * Each collected state set saves its own state before conditioning, and the passes rely on that,
 * so the order is traverse, condition, then hide, show or swap points. Without blended geometry,
 * conditioning does nothing and the destructor returns at once.
 */
#include "render/peeling/TransparencyConditioningVisitor.h"

#include "render/peeling/PointSpriteProgram.h"
#include "scene/DepthPeelingControls.h"
#include "scene/Layers.h"
#include "scene/NodeRecords.h"
#include "scene/ScopeExit.h"

#include <osg/ColorMask>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Point>
#include <osg/PolygonOffset>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

using Attribute = osg::StateAttribute;

// A mode that the state set does not mention reads as INHERIT, which lacks the ON bit. It counts
// as not on here, even if a state set above switches it on.
bool isOn(const osg::StateSet& stateSet, GLenum mode) {
    return (stateSet.getMode(mode) & Attribute::ON) != 0;
}

osg::StateSet* decidingBin(osg::StateSet* own, osg::StateSet* inherited) {
    return own && own->useRenderBinDetails() ? own : inherited;
}

const osg::Point* findPoint(const osg::StateSet& stateSet) {
    return dynamic_cast<const osg::Point*>(stateSet.getAttribute(Attribute::POINT));
}

/// Keeps in `saved` what the state set has of the substitute's type, and protects that, or else the
/// substitute.
void protectAttribute(osg::StateSet& stateSet, const osg::ref_ptr<Attribute>& substitute,
                      osg::StateSet::RefAttributePair& saved) {
    // The pair lives in the state set's own list, so it is copied, with its old flags, before the
    // list is changed. PROTECTED then holds against an OVERRIDE from above.
    const osg::StateSet::RefAttributePair* own = stateSet.getAttributePair(substitute->getType());
    saved = own ? *own : osg::StateSet::RefAttributePair();
    if (own)
        stateSet.setAttribute(own->first.get(), own->second | Attribute::PROTECTED);
    else
        stateSet.setAttribute(substitute.get(), Attribute::ON | Attribute::PROTECTED);
}

void putBack(osg::StateSet& stateSet, Attribute::Type type, const osg::StateSet::RefAttributePair& saved) {
    if (saved.first)
        stateSet.setAttribute(saved.first.get(), saved.second);
    else
        stateSet.removeAttribute(type);
}

} // namespace

void TransparencyConditioningVisitor::StateStore::capture() {
    // A missing attribute leaves its saved pair null, which tells restore() to remove whatever has
    // been put there since.
    for (std::size_t i = 0; i < attributeTypes.size(); ++i)
        if (const auto* attribute = stateSet_.getAttributePair(attributeTypes[i]))
            savedAttributes_[i] = *attribute;
    for (std::size_t i = 0; i < modes.size(); ++i)
        savedModes_[i] = stateSet_.getMode(modes[i]);
}

void TransparencyConditioningVisitor::StateStore::condition() {
    // The units are steps of window depth. Where a perspective squeezes the far part of the scene into the
    // last of them, more than a face's own would push it behind what lies beyond it, or out of the range.
    if (const auto* own =
            dynamic_cast<const osg::PolygonOffset*>(stateSet_.getAttribute(Attribute::POLYGONOFFSET));
        own && (kinds_ & PolygonOffset)) {
        constexpr auto most = static_cast<float>(DepthPeelingControls::getPolygonOffsetFactor());
        // A new object, because the old one may be shared with other state sets. Only a factor
        // above the limit is lowered; smaller and negative ones stay, and so do the units.
        stateSet_.setAttribute(new osg::PolygonOffset(std::min(own->getFactor(), most), own->getUnits()),
                               Attribute::ON | Attribute::PROTECTED);
    }
    if (kinds_ & Blending)
        stateSet_.setMode(GL_BLEND, Attribute::OFF);
    if (kinds_ & Depth)
        stateSet_.setAttributeAndModes(new osg::Depth(osg::Depth::LEQUAL));
}

// A mode that was saved as INHERIT is erased by setMode, so the state set ends without an entry
// for it, as it began.
void TransparencyConditioningVisitor::StateStore::restore() {
    for (std::size_t i = 0; i < attributeTypes.size(); ++i) {
        if (const auto& [attribute, value] = savedAttributes_[i]; attribute)
            stateSet_.setAttribute(attribute.get(), value);
        else
            stateSet_.removeAttribute(attributeTypes[i]);
    }
    // Last, because an attribute that is removed takes its modes with it.
    for (std::size_t i = 0; i < modes.size(); ++i)
        stateSet_.setMode(modes[i], savedModes_[i]);
}

TransparencyConditioningVisitor::TransparencyConditioningVisitor() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {
    setTraversalMask(RenderPass::MiddleLayer);
}

TransparencyConditioningVisitor::~TransparencyConditioningVisitor() {
    if (!conditioned_)
        return;
    // The stores come last: restoreSmoothPoints() leaves smoothing plainly ON, and the store then
    // brings back the exact flags. The stores also undo a hiding that no
    // showTransparentDrawables() has followed.
    restoreOpaqueGeodes();
    restoreSmoothPoints();
    for (auto& [stateSet, stateStore] : stateStores_)
        stateStore.restore();
}

void TransparencyConditioningVisitor::apply(osg::Node& node) {
    // Siblings must start from the same bin and the same count, so both are put back once this
    // subtree is done.
    const ScopeExit leave([this, outer = binStateSet_, above = transparentBinsAbove_] {
        binStateSet_ = outer;
        transparentBinsAbove_ = above;
    });
    binStateSet_ = decidingBin(node.getStateSet(), binStateSet_);
    // The count survives when a nearer bin takes over. Below a transparent group, the state set of
    // an opaque child becomes the deciding one while the count stays 1, and that is how its
    // drawables show that they need a shield.
    if (const osg::StateSet* own = node.getStateSet();
        own && own == binStateSet_ && isDepthSortedRenderBin(*own))
        ++transparentBinsAbove_;
    record(node.getStateSet());
    traverse(node);
}

void TransparencyConditioningVisitor::apply(osg::Drawable& drawable) {
    osg::StateSet* const own = drawable.getStateSet();
    osg::StateSet* const bin = decidingBin(own, binStateSet_);
    if (bin && !isDefaultOrDepthSortedBin(*bin))
        return;

    // These are conditioned in full but do not set foundTransparency_, so on their own they leave
    // hasTransparency() false.
    const bool blendsItsEdges = own && findUserData<CustomBlendMode>(drawable);
    if (blendsItsEdges)
        store(*own, StateStore::All);
    else
        record(own);

    const bool opaque = !bin || isDefaultRenderBin(*bin);
    if (opaque || blendsItsEdges)
        collectSmoothPoints(own);
    if (!opaque) {
        // None conditions nothing, but it has the bin's state saved, because hiding will replace
        // its color mask and depth.
        store(*bin, StateStore::None);
        transparentStateSets_.insert(bin);
    } else if (bin && transparentBinsAbove_ > 0) {
        // A model whose file gives some of its parts a bin of their own.
        store(*bin, StateStore::None);
        opaqueStateSetsBelow_.insert(bin);
    }
    // The parent is second to last in the path, after which comes the drawable. Once false, the
    // entry stays false: opaque, transparent and opaque drawables give true, false, false, also
    // when the geode is reached by several paths.
    if (const osg::NodePath& path = getNodePath(); path.size() > 1 && path.end()[-2]->asGeode())
        geodeIsOpaque_.try_emplace(path.end()[-2], true).first->second &= opaque;
}

void TransparencyConditioningVisitor::store(osg::StateSet& stateSet, StateStore::Kinds kinds) {
    // A state set has one store however often it is met, and the kinds add up as bits:
    // PolygonOffset (1) and then None (0) stays 1, and All makes it 7.
    stateStores_.try_emplace(&stateSet, stateSet).first->second.add(kinds);
}

void TransparencyConditioningVisitor::record(osg::StateSet* stateSet) {
    if (!stateSet || !isDefaultOrDepthSortedBin(*stateSet))
        return;
    if (isOn(*stateSet, GL_BLEND)) {
        foundTransparency_ = true;
        store(*stateSet, StateStore::All);
    } else if (isOn(*stateSet, GL_POLYGON_OFFSET_FILL)) {
        store(*stateSet, StateStore::PolygonOffset);
    }
}

void TransparencyConditioningVisitor::collectSmoothPoints(osg::StateSet* stateSet) {
    // The size is read later from the state set's own Point, and a program of its own would be
    // lost when the sprite program is removed.
    if (!stateSet || !isOn(*stateSet, GL_POINT_SMOOTH) || !findPoint(*stateSet) ||
        stateSet->getAttribute(Attribute::PROGRAM))
        return;
    store(*stateSet, StateStore::None);
    smoothPointStateSets_.insert(stateSet);
}

void TransparencyConditioningVisitor::conditionTransparentState() {
    if (!foundTransparency_)
        return;
    // The flag is set only after every store is filled, because restoring from an unfilled one
    // would strip attributes and switch modes off. A second call would save the conditioned state
    // as if it were the original.
    for (auto& [stateSet, stateStore] : stateStores_)
        stateStore.capture();
    conditioned_ = true;
    for (auto& [stateSet, stateStore] : stateStores_)
        stateStore.condition();
}

void TransparencyConditioningVisitor::usePointSpritesForSmoothPoints(const osg::Viewport& viewport) {
    // Below 1 the shader could discard the whole point: at size 0.5 the centre lies 0.35 from the
    // pixel's middle, and twice that exceeds 0.5.
    for (osg::StateSet* stateSet : smoothPointStateSets_)
        applyPointSpriteProgram(*stateSet, std::max(findPoint(*stateSet)->getSize(), 1.0f), viewport);
}

void TransparencyConditioningVisitor::restoreSmoothPoints() {
    for (osg::StateSet* stateSet : smoothPointStateSets_)
        removePointSpriteProgram(*stateSet);
}

void TransparencyConditioningVisitor::hideTransparentDrawables() {
    // OVERRIDE beats what is set further down, and PROTECTED withstands an override from above.
    constexpr auto forced = Attribute::ON | Attribute::PROTECTED | Attribute::OVERRIDE;
    for (osg::StateSet* stateSet : transparentStateSets_) {
        stateSet->setAttribute(new osg::ColorMask(false, false, false, false), forced);
        stateSet->setAttribute(new osg::Depth(osg::Depth::ALWAYS, 0, 1, false), forced);
    }

    // Their own attributes, or those that they would take from the conditioned state above them, protected.
    for (osg::StateSet* stateSet : opaqueStateSetsBelow_) {
        Shield& shield = shields_[stateSet];
        shield.depthTest = stateSet->getMode(GL_DEPTH_TEST);
        protectAttribute(*stateSet, new osg::ColorMask(true, true, true, true), shield.colorMask);
        protectAttribute(*stateSet, new osg::Depth(osg::Depth::LEQUAL), shield.depth);
    }
}

void TransparencyConditioningVisitor::showTransparentDrawables() {
    for (osg::StateSet* stateSet : transparentStateSets_) {
        // This is not yet the original state. The color mask goes even if the state set had one of
        // its own, and OVERRIDE imposes LEQUAL with depth writes on what lies below; the stores
        // bring back the rest at the end.
        stateSet->removeAttribute(Attribute::COLORMASK);
        stateSet->setAttribute(new osg::Depth(osg::Depth::LEQUAL), Attribute::ON | Attribute::OVERRIDE);
    }

    for (const auto& [stateSet, shield] : shields_) {
        putBack(*stateSet, Attribute::COLORMASK, shield.colorMask);
        putBack(*stateSet, Attribute::DEPTH, shield.depth);
        // Last, because an attribute that is removed takes its modes with it.
        stateSet->setMode(GL_DEPTH_TEST, shield.depthTest);
    }
    shields_.clear();
}

void TransparencyConditioningVisitor::hideOpaqueGeodes() {
    // A geode that is also transparent somewhere stays. Its opaque parts are then drawn over themselves.
    for (const auto& [geode, opaque] : geodeIsOpaque_) {
        if (opaque) {
            // try_emplace keeps the first mask, so hiding twice in a row does not save the reduced
            // one.
            hiddenGeodes_.try_emplace(geode, geode->getNodeMask());
            geode->setNodeMask(geode->getNodeMask() & ~RenderPass::AllLayers);
        }
    }
}

void TransparencyConditioningVisitor::restoreOpaqueGeodes() {
    for (const auto& [geode, mask] : hiddenGeodes_)
        geode->setNodeMask(mask);
    hiddenGeodes_.clear();
}

} // namespace kz::openscenegraph
