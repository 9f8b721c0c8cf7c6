/*
 * Swaps fixed-function point smoothing for a shader pair on one state set, and swaps it back. The
 * vertex shader moves a point's centre onto the pixel grid and hands it on in pixels, and the
 * fragment shader cuts the point's square down to a disc around it. Both functions use the same
 * uniform names, so what one adds the other can take off.
 */
#include "render/peeling/PointSpriteProgram.h"

#include "scene/SharedPrograms.h"

#include <osg/Program>
#include <osg/StateSet>
#include <osg/Viewport>

namespace kz::openscenegraph {
namespace {

constexpr const char* pointSizeUniform = "pointSize";
constexpr const char* screenSizeUniform = "screenSize";

// A disc is symmetric about a pixel's centre when its size is odd, and about a corner when it is even.
constexpr const char* vertexSource = R"(#version 120
uniform float pointSize;
uniform vec2 screenSize;
varying vec2 vScreenPosition;

void main() {
    vec4 p = ftransform();
    vScreenPosition = floor((p.xy / p.w / 2.0 + 0.5) * screenSize) + mod(pointSize, 2.0) / 2.0;
    gl_Position = vec4((vScreenPosition * 2.0 / screenSize - 1.0) * p.w, p.zw);
    gl_FrontColor = gl_Color;
    gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
}
)";

// Twice the distance is compared with the diameter. At size 5 the pixel 2 across and 1 up gives
// 4.47 and stays, while the corner pixel gives 5.66 and goes.
constexpr const char* fragmentSource = R"(#version 120
uniform float pointSize;
varying vec2 vScreenPosition;

void main() {
    if (2.0 * length(vScreenPosition - gl_FragCoord.xy) > pointSize)
        discard;
    gl_FragColor = gl_Color;
}
)";

} // namespace

void applyPointSpriteProgram(osg::StateSet& stateSet, float pointSize, const osg::Viewport& viewport) {
    static osg::Program& program = makeSharedProgram(vertexSource, fragmentSource);
    const osg::Vec2f screenSize = osg::Vec2d(viewport.width(), viewport.height());

    stateSet.setAttributeAndModes(&program);
    stateSet.getOrCreateUniform(screenSizeUniform, osg::Uniform::FLOAT_VEC2)->set(screenSize);
    stateSet.getOrCreateUniform(pointSizeUniform, osg::Uniform::FLOAT)->set(pointSize);
    // PROTECTED keeps an overriding state set above from switching smoothing on again.
    stateSet.setMode(GL_POINT_SMOOTH, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
}

// Removes whatever program is there, so the state set must have had none of its own before.
void removePointSpriteProgram(osg::StateSet& stateSet) {
    stateSet.removeAttribute(osg::StateAttribute::PROGRAM);
    stateSet.removeUniform(screenSizeUniform);
    stateSet.removeUniform(pointSizeUniform);
    stateSet.setMode(GL_POINT_SMOOTH, osg::StateAttribute::ON);
}

} // namespace kz::openscenegraph
