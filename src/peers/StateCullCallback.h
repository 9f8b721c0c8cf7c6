#pragma once

#include "scene/ScopeExit.h"

#include <osgUtil/CullVisitor>

namespace kz::openscenegraph {

/// For a node whose children need state that is known only during the cull.
class StateCullCallback : public osg::NodeCallback {
public:
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) final {
        if (osgUtil::CullVisitor* cullVisitor = visitor->asCullVisitor())
            cull(*node, *cullVisitor);
        else
            traverse(node, visitor);
    }

protected:
    virtual void cull(osg::Node& node, osgUtil::CullVisitor& visitor) = 0;

    void traverseUnder(const osg::StateSet* stateSet, osg::Node& node, osgUtil::CullVisitor& visitor) {
        visitor.pushStateSet(stateSet);
        const ScopeExit pop([&] { visitor.popStateSet(); });
        traverse(&node, &visitor);
    }
};

} // namespace kz::openscenegraph
