#pragma once

#include "peers/GeometryKind.h"
#include "scene/PeerNodes.h"

#include <osg/Geode>

namespace kz::openscenegraph {

/// Builds the peer of a host primitive that is drawn as points, lines or faces: a geode with one geometry for
/// each chunk of vertices, all sharing one state set. A creator lives for one build, on the host's thread.
class GeometryPeerCreator {
public:
    virtual ~GeometryPeerCreator() = default;
    GeometryPeerCreator(const GeometryPeerCreator&) = delete;
    GeometryPeerCreator& operator=(const GeometryPeerCreator&) = delete;

    /// Never null, but without geometries when the primitive has no vertices or can neither be seen nor hit.
    /// Throws a `PropertyException` for bad data.
    osg::ref_ptr<osg::Geode> createNode();

protected:
    GeometryPeerCreator(const graphics::primitive::world::GeometryPrimitive& primitive,
                        const GeometryKind& kind, const PeerRequest& request)
        : primitive_(primitive), kind_(kind), request_(request) {}

    const PeerRequest& getRequest() const { return request_; }
    /// For `setupStateSet` to call. The geode gets the callback.
    void setCullCallback(const osg::ref_ptr<osg::NodeCallback>& callback) { cullCallback_ = callback; }

private:
    /// False when a property of the kind's own hides the primitive.
    virtual bool isStyleVisible() const { return true; }
    /// Adds the kind's own state, after all the common state. Not called for a geode without geometries.
    virtual void setupStateSet(osg::StateSet& stateSet) = 0;

    void attachCullCallback(osg::Node& node) const;
    bool isRenderable() const;
    void addGeometries(osg::Geode& geode, bool renderable);

    const graphics::primitive::world::GeometryPrimitive& primitive_;
    GeometryKind kind_;
    PeerRequest request_;
    osg::ref_ptr<osg::NodeCallback> cullCallback_;
};

/// The creator for the host class `T`.
template <class T>
class OsgGeometryPeerCreator : public GeometryPeerCreator {
public:
    OsgGeometryPeerCreator(const T& primitive, const PeerRequest& request)
        : GeometryPeerCreator(primitive, kindOf(primitive), request), typedPrimitive_(primitive) {}

protected:
    const T& getPrimitive() const { return typedPrimitive_; }

private:
    const T& typedPrimitive_;
};

} // namespace kz::openscenegraph
