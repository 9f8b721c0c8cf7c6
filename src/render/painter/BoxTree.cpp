/*
 * Builds a tree over the boxes once, in the constructor, and stores it flat in nodes_. build
 * halves the entries until a leaf can hold them; findOverlaps then walks nodes_ forwards and jumps
 * over subtrees that cannot match.
 */
#include "render/painter/BoxTree.h"

#include <algorithm>
#include <span>

namespace kz::openscenegraph {
namespace {

constexpr unsigned maxLeafSize = 8;

bool overlap(const osg::BoundingBoxf& a, const osg::BoundingBoxf& b) {
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

} // namespace

BoxTree::BoxTree(std::vector<Entry> entries) : entries_(std::move(entries)) {
    build(0, entries_.size());
}

void BoxTree::build(unsigned firstEntry, unsigned endEntry) {
    const std::span entries(entries_.data() + firstEntry, endEntry - firstEntry);
    Node node;
    osg::BoundingBoxf corners;
    for (const Entry& entry : entries) {
        node.box.expandBy(entry.box);
        node.greatestId = std::max(node.greatestId, entry.id);
        corners.expandBy(entry.box._min);
    }

    // The place is taken before the recursion, so that the parent precedes its subtrees. The node
    // itself is stored last, from a local, because the nested calls may reallocate nodes_.
    const std::size_t place = nodes_.size();
    nodes_.emplace_back();
    if (entries.size() <= maxLeafSize) {
        node.firstEntry = firstEntry;
        node.endEntry = endEntry;
    } else {
        const osg::Vec3f spread = corners._max - corners._min;
        const int axis = spread.x() >= spread.y() ? 0 : 1;
        // Both halves are smaller than the whole even if all boxes are equal, so the recursion
        // ends: 9 entries split into 4 and 5.
        const unsigned half = entries.size() / 2;
        std::ranges::nth_element(entries, entries.begin() + half, {},
                                 [axis](const Entry& entry) { return entry.box._min[axis]; });
        build(firstEntry, firstEntry + half);
        build(firstEntry + half, endEntry);
    }
    node.nextNode = nodes_.size();
    nodes_[place] = node;
}

void BoxTree::findOverlaps(const osg::BoundingBoxf& box, unsigned leastId, std::vector<unsigned>& ids) const {
    for (std::size_t place = 0; place < nodes_.size();) {
        const Node& node = nodes_[place];
        if (node.greatestId < leastId || !overlap(node.box, box)) {
            place = node.nextNode;
            continue;
        }
        // In an inner node both bounds are 0, so nothing is tested and the walk steps on to its
        // first subtree.
        for (unsigned i = node.firstEntry; i < node.endEntry; ++i)
            if (entries_[i].id >= leastId && overlap(entries_[i].box, box))
                ids.push_back(entries_[i].id);
        ++place;
    }
}

} // namespace kz::openscenegraph
