#pragma once

#include "kzcore/Exceptions.h"

namespace kz::openscenegraph {

/// A rendering exception of one identifier, whose text is fixed unless its thrower gives another.
template <services::FixedText Identifier, services::FixedText Text = "">
class FixedRenderingException : public RenderingException {
public:
    explicit FixedRenderingException(std::string text = Text.text, gui_objects::Cookie sceneNodeId = {})
        : RenderingException(Identifier.text, std::move(text), sceneNodeId) {}
};

using BadCameraException = FixedRenderingException<"KORVAX:KZ:BadCameraException", "That's not a camera">;
using BadExceptionException =
    FixedRenderingException<"KORVAX:KZ:BadExceptionException", "Unidentified trouble during rendering">;
using InvalidViewportException =
    FixedRenderingException<"KORVAX:KZ:InvalidViewportException", "The viewport is invalid.">;
using JavaInterfaceException = FixedRenderingException<"KORVAX:KZ:JavaInterfaceException",
                                                       "An error occurred while interfacing to Java">;
using LowMemoryException = FixedRenderingException<"KORVAX:NoMem", "Out Of Memory">;
using OpenGLInitializationException =
    FixedRenderingException<"KORVAX:KZ:OpenGLInitialization", "Couldn't initialize OpenGL">;
using OpenGLViewportSizeException =
    FixedRenderingException<"KORVAX:KZ:OpenGLViewportSize", "Viewport bigger than OpenGL supports">;

/// Its text names the file and the reason.
using FileNotSavedException = FixedRenderingException<"KORVAX:KZ:FileNotSaved">;
/// Its text says which error OpenGL reported.
using OpenGLException = FixedRenderingException<"KORVAX:KZ:OpenGLException">;
/// Its text gives the size of a volume's data and the size at which it is drawn.
using ReducedVolumeException = FixedRenderingException<"KORVAX:KZ:ReducedVolume">;
/// Its text gives the size of a volume's data, of which the context cannot take even a reduced texture.
using UndrawableVolumeException = FixedRenderingException<"KORVAX:KZ:UndrawableVolume">;
/// Its text names the feature, if its thrower knows it. Not to be mixed up with
/// `kz::NotImplementedException`.
using NotImplementedException = FixedRenderingException<
    "KORVAX:KZ:UnimplementedRenderingFeature",
    "The scene tree contains a feature which isn't implemented in the current renderer">;
/// Identifier and text are the canvas's.
using SceneServerPeerException = RenderingException;

} // namespace kz::openscenegraph
