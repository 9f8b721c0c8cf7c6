#pragma once

#include <osg/Node>

namespace kz::openscenegraph {

/// Gives the node, with room for one more parent. A group lists a new child before it tells the child, so
/// memory that ran out in between would leave a child that does not know its parent.
inline osg::Node* readyForParent(osg::Node& node) {
    const osg::Node::ParentList& parents = static_cast<const osg::Node&>(node).getParents();
    if (parents.size() == parents.capacity())
        const_cast<osg::Node::ParentList&>(parents).reserve(2 * parents.size() + 1);
    return &node;
}

} // namespace kz::openscenegraph
