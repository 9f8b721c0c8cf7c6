/*
 * Flattens nested state sets into sorted lists, from the outermost inwards. Each merge lays one
 * inner state set over what has been gathered so far, so the order of the calls decides which
 * value wins. Lookups then search the finished lists.
 */
#include "render/painter/MergedStateSet.h"

#include <algorithm>

namespace kz::openscenegraph {
namespace {

unsigned flagsOf(osg::StateAttribute::GLModeValue value) {
    return value;
}

unsigned flagsOf(const osg::StateSet::RefAttributePair& attribute) {
    return attribute.second;
}

template <class List, class Map>
void mergeList(List& list, const Map& inner) {
    for (const auto& [key, value] : inner) {
        // Inserting at the lower bound keeps the list sorted by key, which the next merge's binary
        // search relies on.
        const auto outer = std::ranges::lower_bound(list, key, {}, &List::value_type::first);
        // An outer ON with OVERRIDE withstands an inner OFF, but gives way to an inner OFF with
        // PROTECTED.
        if (outer == list.end() || outer->first != key)
            list.emplace(outer, key, value);
        else if (!(flagsOf(outer->second) & osg::StateAttribute::OVERRIDE) ||
                 (flagsOf(value) & osg::StateAttribute::PROTECTED))
            outer->second = value;
    }
}

template <class List, class Map>
void mergeUnits(std::vector<List>& units, const std::vector<Map>& inner) {
    // This only ever grows the list, so units that the inner set lacks keep what they have.
    units.resize(std::max(units.size(), inner.size()));
    for (std::size_t unit = 0; unit < inner.size(); ++unit)
        mergeList(units[unit], inner[unit]);
}

} // namespace

void MergedStateSet::merge(const osg::StateSet& stateSet) {
    mergeList(attributes_, stateSet.getAttributeList());
    mergeList(modes_, stateSet.getModeList());
    mergeUnits(textureAttributes_, stateSet.getTextureAttributeList());
    mergeUnits(textureModes_, stateSet.getTextureModeList());
}

bool MergedStateSet::isOn(GLenum mode) const {
    const auto found = std::ranges::find(modes_, mode, &ModeList::value_type::first);
    // A mode that no state set mentioned counts as off.
    return found != modes_.end() && (found->second & osg::StateAttribute::ON);
}

const osg::StateAttribute* MergedStateSet::findIn(const AttributeList& list,
                                                  osg::StateAttribute::TypeMemberPair key) {
    const auto found = std::ranges::find(list, key, &AttributeList::value_type::first);
    return found != list.end() ? found->second.first.get() : nullptr;
}

} // namespace kz::openscenegraph
