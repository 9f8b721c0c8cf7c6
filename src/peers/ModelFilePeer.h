#pragma once

#include "scene/PeerNodes.h"

namespace graphics::primitive::world::osg {
class ModelFile;
}

namespace kz::openscenegraph {

/// A group around the object's model, in the object's colour. The peer has nodes and state of its own, and
/// shares only the model's vertex data and images. A model that cannot be read is reported against
/// "FileName", and the group stays empty.
LeafPeer createModelFilePeer(graphics::primitive::world::osg::ModelFile& modelFile,
                             const PeerRequest& request);

} // namespace kz::openscenegraph
