#pragma once

#include <osg/BoundingBox>

#include <vector>

namespace kz::openscenegraph {

/// Finds the boxes that overlap a given one in x and y, without looking at them all.
class BoxTree {
public:
    struct Entry {
        osg::BoundingBoxf box; ///< finite
        unsigned id;
    };

    explicit BoxTree(std::vector<Entry> entries);

    /// Appends the ids, from `leastId` on, of the boxes that overlap or touch this one, in no order.
    void findOverlaps(const osg::BoundingBoxf& box, unsigned leastId, std::vector<unsigned>& ids) const;

private:
    /// A node is followed by its subtrees, so a search needs no stack: it steps on, or skips them.
    struct Node {
        osg::BoundingBoxf box;
        unsigned greatestId = 0;
        unsigned firstEntry = 0;
        unsigned endEntry = 0; ///< only a leaf has entries
        unsigned nextNode = 0; ///< the first that is not below this one
    };

    void build(unsigned firstEntry, unsigned endEntry);

    std::vector<Entry> entries_;
    std::vector<Node> nodes_;
};

} // namespace kz::openscenegraph
