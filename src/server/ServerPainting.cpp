#include "scene/RenderingExceptions.h"
#include "server/ServerImpl.h"

namespace kz::openscenegraph {

void OsgSceneServer::cullAndPaint(gui_objects::Draw2D&, bool) {
    throw NotImplementedException("TEMPORARY");
}

std::unique_ptr<gui_objects::CData> OsgSceneServer::printToImageWriter(int, std::unique_ptr<ImageWriter>) {
    throw NotImplementedException("TEMPORARY");
}

std::unique_ptr<gui_objects::CData> OsgSceneServer::getCData(int, bool) {
    throw NotImplementedException("TEMPORARY");
}

} // namespace kz::openscenegraph
