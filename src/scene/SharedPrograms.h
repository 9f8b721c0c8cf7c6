#pragma once

namespace osg {
class Program;
class State;
} // namespace osg

namespace kz::openscenegraph {

/// Makes a shader program that all canvases share for the life of the process. Any thread.
osg::Program& makeSharedProgram(const char* vertexSource, const char* fragmentSource);

/// A shared program outlives every scene, so no scene's release is sure to reach it. This drops what the
/// programs hold for the state's context, before another context takes that id.
void releaseSharedPrograms(osg::State& state);

} // namespace kz::openscenegraph
