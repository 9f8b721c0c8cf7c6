#include "scene/SharedPrograms.h"

#include <osg/Program>

#include <mutex>

namespace kz::openscenegraph {
namespace {

std::mutex programsMutex;

std::vector<osg::ref_ptr<osg::Program>>& programs() {
    // Never destroyed: at exit a program would hand its objects to contexts that are gone.
    static auto& all = *new std::vector<osg::ref_ptr<osg::Program>>;
    return all;
}

} // namespace

osg::Program& makeSharedProgram(const char* vertexSource, const char* fragmentSource) {
    const osg::ref_ptr program = new osg::Program;
    program->addShader(new osg::Shader(osg::Shader::VERTEX, vertexSource));
    program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fragmentSource));

    const std::lock_guard lock(programsMutex);
    return *programs().emplace_back(program);
}

void releaseSharedPrograms(osg::State& state) {
    const std::lock_guard lock(programsMutex);
    for (const auto& program : programs())
        program->releaseGLObjects(&state);
}

} // namespace kz::openscenegraph
