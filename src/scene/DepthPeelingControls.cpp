/*
 * Holds the settings of depth peeling, tests whether a context can peel, and loads the matrix that
 * finds the depths of the layer before. Pushing and popping that matrix share a helper that
 * restores the texture unit and matrix mode, so each push needs its pop in the same context.
 */
#include "scene/DepthPeelingControls.h"

#include "kzutils/GraphicsPrefs.h"

#include <osg/GLExtensions>
#include <osg/Matrixd>
#include <osg/State>

namespace kz::openscenegraph {
namespace {

/// Runs the operation with the depth texture's matrix stack current.
template <class Operation>
void withDepthTextureMatrix(Operation operation) {
    // Each texture unit has its own matrix stack, so the unit is selected before the stack is
    // touched.
    const std::optional<unsigned> formerUnit = selectTextureUnit(DepthPeelingControls::getTextureUnit());
    if (!formerUnit)
        return;
    GLint formerMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &formerMode);
    glMatrixMode(GL_TEXTURE);
    operation();
    glMatrixMode(formerMode);
    selectTextureUnit(*formerUnit);
}

bool canPeel(unsigned contextId) {
    if (kzutils::GraphicsPrefs::getPref(kzutils::GraphicsPrefs::DepthPeeling) != 1)
        return false;
    // The opaque layer starts from a copy of the frame.
    const osg::GLExtensions* extensions = osg::GLExtensions::Get(contextId, true);
    // The suffix matters: a float 2.1 is slightly less than the double 2.1, so version 2.1 itself
    // would fail without it.
    return extensions && extensions->isFrameBufferObjectSupported && extensions->glBlitFramebuffer &&
           osg::getGLVersionNumber() >= 2.1f;
}

} // namespace

DepthPeelingControls& DepthPeelingControls::instance() {
    static DepthPeelingControls controls;
    return controls;
}

bool DepthPeelingControls::setNumLayers(int count) {
    const bool acceptable = 1 <= count && count <= maxLayers;
    if (acceptable)
        numLayers_ = count;
    return acceptable;
}

bool DepthPeelingControls::isDepthPeelingUsable(unsigned contextId) {
    const std::lock_guard lock(usabilityMutex_);
    // Nothing equals the empty optional, so the first call runs the test even for context 0.
    if (testedContext_ != contextId) {
        usable_ = canPeel(contextId);
        testedContext_ = contextId;
    }
    return usable_;
}

bool DepthPeelingControls::getHWSupportsTransparency() const {
    const std::lock_guard lock(usabilityMutex_);
    return usable_;
}

void DepthPeelingControls::pushDepthTextureMatrix(const osg::Matrixd& projection) const {
    withDepthTextureMatrix([&] {
        glPushMatrix();
        glLoadMatrixd(makeDepthTextureMatrix(projection, layerOffset_).ptr());
    });
}

void DepthPeelingControls::popDepthTextureMatrix() const {
    withDepthTextureMatrix(glPopMatrix);
}

osg::Matrixd makeDepthTextureMatrix(const osg::Matrixd& projection, int layerOffset) {
    constexpr int depthBits = 24;
    osg::Matrixd matrix = projection;
    // Takes -1 to 1 after the division by w to 0 to 1: a depth of 0 becomes (0 + 1) * 0.5 = 0.5.
    matrix.postMultTranslate(osg::Vec3d(1, 1, 1));
    matrix.postMultScale(osg::Vec3d(0.5, 0.5, 0.5));
    // Comes after the scaling, which would halve it. An offset of 1000 moves depths by 1000 /
    // 2^24, about 0.00006.
    matrix.postMultTranslate(osg::Vec3d(0, 0, -std::ldexp(layerOffset, -depthBits)));
    return matrix;
}

std::optional<unsigned> selectTextureUnit(unsigned unit) {
    using ActiveTexture = void(GL_APIENTRY*)(GLenum);
    static const auto activeTexture =
        reinterpret_cast<ActiveTexture>(osg::getGLExtensionFuncPtr("glActiveTexture", "glActiveTextureARB"));
    if (!activeTexture)
        return std::nullopt;
    GLint former = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &former);
    activeTexture(GL_TEXTURE0 + unit);
    // The units' constants are consecutive, so GL_TEXTURE1 gives 1, which can be passed back here
    // to restore it.
    return former - GL_TEXTURE0;
}

} // namespace kz::openscenegraph
