/*
 * Puts a GLSL program that shifts vertices to pixel centres on a line's state set, or takes it off
 * again. During culling, the viewport, picture window, scissor mode and plot box are written as
 * uniforms; the vertex stage uses them to go from clip to window coordinates, round there and go
 * back. No flag is kept: the program's presence in the state set tells whether the shader is
 * applied.
 */
#include "lines_text/lines/LineShader.h"

#include "lines_text/PictureWindow.h"
#include "peers/PeerState.h"
#include "scene/NodeRecords.h"
#include "scene/SharedPrograms.h"
#include "scene/VisitorRecords.h"

#include <osg/Program>
#include <osgUtil/CullVisitor>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

// The nudge comes before the rounding, so it decides which pixel an edge vertex falls in. With
// scale 1, origin 0 and no lift, a vertex on a low edge at 100 becomes 100.1 under a scissor and
// lands on 100.5; without one it becomes 99.9 and lands on 99.5. With scale 2, 10.2 is canvas
// pixel 5, whose centre is 11. Multiplying by clip.w undoes the later perspective divide, and
// depth is left alone.
constexpr const char* vertexSource = R"(#version 120
uniform vec2 screensize;
uniform vec2 PlotBoxMin;
uniform vec2 PlotBoxMax;
uniform bool ScissorRectClip;
uniform vec4 PictureWindow; // its origin, which way is up, and the lift above row centres
uniform vec2 PixelScale;    // the picture's pixels for each of the canvas's

// A vertex on an edge of the plot box goes inside it where a scissor would cut it off, and outside otherwise,
// by a tenth of the canvas's pixel.
float nudge(float v, float low, float high, float scale) {
    float inwards = (ScissorRectClip ? 0.1 : -0.1) * scale;
    if (abs(v - low) < 0.01)
        return low + inwards;
    if (abs(v - high) < 0.01)
        return high - inwards;
    return v;
}

// Rounds to the canvas's pixels in the whole, upright picture. The bias outweighs the error of the transform.
vec2 pixelCentre(vec2 window) {
    vec2 axes = vec2(1.0, PictureWindow.z);
    vec2 canvas = (PictureWindow.xy + axes * window) / PixelScale + 1.0 / 256.0;
    vec2 picture = (sign(canvas) * floor(abs(canvas)) + 0.5) * PixelScale;
    return axes * (picture - PictureWindow.xy) + vec2(0.0, PictureWindow.w);
}

void main() {
    vec4 clip = ftransform();
    vec2 window = (clip.xy / clip.w * 0.5 + 0.5) * screensize;
    window = vec2(nudge(window.x, PlotBoxMin.x, PlotBoxMax.x, PixelScale.x),
                  nudge(window.y, PlotBoxMin.y, PlotBoxMax.y, PixelScale.y));
    gl_Position = vec4((pixelCentre(window) * 2.0 / screensize - 1.0) * clip.w, clip.zw);
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
}
)";

// Samples no texture, which is why canUseLineShader turns away textured and colormapped lines.
constexpr const char* fragmentSource = R"(#version 120
void main() {
    gl_FragColor = gl_Color;
}
)";

// These names must match the uniforms declared in vertexSource.
constexpr const char* screenSizeName = "screensize";
constexpr const char* plotBoxMinName = "PlotBoxMin";
constexpr const char* plotBoxMaxName = "PlotBoxMax";
constexpr const char* scissorName = "ScissorRectClip";
constexpr const char* pictureWindowName = "PictureWindow";
constexpr const char* pixelScaleName = "PixelScale";

// One program serves all state sets, so whatever differs between lines or cameras belongs in
// uniforms.
osg::Program& getLineShaderProgram() {
    static osg::Program& program = makeSharedProgram(vertexSource, fragmentSource);
    return program;
}

// Any program counts, so the state set must not carry a different one.
bool hasLineShader(const osg::StateSet& stateSet) {
    return stateSet.getAttribute(osg::StateAttribute::PROGRAM) != nullptr;
}

template <class Value>
void setUniform(osg::StateSet& stateSet, const char* name, const Value& value) {
    osg::Uniform* uniform = stateSet.getUniform(name);
    if (!uniform)
        return stateSet.addUniform(new osg::Uniform(name, value));
    // Reading fails if the uniform has another type, and then nothing is written; a name must keep
    // one type.
    if (Value current{}; uniform->get(current) && current != value)
        uniform->set(value);
}

// The picture may be upside down, which swaps the corners in y but not in x. Corners at y 300 and
// 100 give a minimum of 100 and a maximum of 300; unsorted, the nudge would go the wrong way.
void setPlotBox(osg::StateSet& stateSet, const InnerViewport& box, const PictureWindow& window) {
    const osg::Vec2d a =
        window.toWindow(osg::componentMultiply(osg::Vec2d(box.xmin, box.ymin), window.scale));
    const osg::Vec2d b =
        window.toWindow(osg::componentMultiply(osg::Vec2d(box.xmax, box.ymax), window.scale));
    setUniform(stateSet, plotBoxMinName, osg::Vec2f(a.x(), std::min(a.y(), b.y())));
    setUniform(stateSet, plotBoxMaxName, osg::Vec2f(b.x(), std::max(a.y(), b.y())));
}

} // namespace

// The node path runs from the root, so the outermost plot box wins; with none, the box uniforms
// stay as they were.
void applyLineShader(osg::StateSet& stateSet, osgUtil::CullVisitor& visitor) {
    if (!hasLineShader(stateSet))
        stateSet.setAttributeAndModes(&getLineShaderProgram());

    const osg::Viewport& viewport = *visitor.getViewport();
    const PictureWindow window = PictureWindow::of(visitor, viewport.height());
    setUniform(stateSet, screenSizeName, osg::Vec2f(viewport.width(), viewport.height()));
    // A state set that does not mention the scissor test reports inherit, which counts as clipped
    // here.
    setUniform(stateSet, scissorName, stateSet.getMode(GL_SCISSOR_TEST) != protectedOff);
    setUniform(stateSet, pictureWindowName,
               osg::Vec4f(window.origin.x(), window.origin.y(), window.up, rowCentreLift));
    setUniform(stateSet, pixelScaleName, osg::Vec2f(window.scale));

    // The render stage may be that of a peeled layer, which does not know the plot box.
    for (const osg::Node* ancestor : visitor.getNodePath())
        if (const auto box = findUserData<InnerViewport>(*ancestor))
            return setPlotBox(stateSet, *box, window);
}

void removeLineShader(osg::StateSet& stateSet) {
    if (!hasLineShader(stateSet))
        return;
    stateSet.removeAttribute(osg::StateAttribute::PROGRAM);
    for (const char* name :
         {screenSizeName, plotBoxMinName, plotBoxMaxName, scissorName, pictureWindowName, pixelScaleName})
        stateSet.removeUniform(name);
}

} // namespace kz::openscenegraph
