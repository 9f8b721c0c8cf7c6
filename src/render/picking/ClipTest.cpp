/*
 * Finds what cuts a drawable on its way to the screen and answers a pick's questions about it. The
 * constructor makes both searches, for the scissor rectangle and for the clip node, and the
 * queries afterwards only read what these stored. Planes are kept in the drawable's coordinates,
 * ready to cut a volume, whereas anchors of markers and texts are carried to the clip node and
 * tested there. The path and the log are held by reference and must outlive the object.
 */
#include "render/picking/ClipTest.h"

#include "arrays/ScreenSpace.h"
#include "kzcore/DebugLogger.h"
#include "lines_text/ScreenCoords.h"
#include "lines_text/text/TextDrawable.h"
#include "scene/NodeRecords.h"

#include <osg/ClipNode>
#include <osg/Scissor>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

const char* spell(bool value) {
    return value ? "True" : "False";
}

/// What lies on a plane is kept, even after transforms have rounded it.
osg::Vec4d getEquation(const osg::ClipPlane& plane) {
    // Added to the signed distance, so a point that rounding has left at -4e-10 comes out at 6e-10
    // and counts as inside.
    constexpr double slack = 1e-9;
    return plane.getClipPlane() + osg::Vec4d(0, 0, 0, slack);
}

/// A wide line switches OpenGL's planes off and applies them itself.
bool clipsItself(const osg::Node& geode) {
    const auto wideLine = findUserData<WideLineUserData>(geode);
    return wideLine && wideLine->isClippedInSoftware();
}

} // namespace

ClipTest::ClipTest(const DrawablePath& path, io_utils::DebugLogger& log) : path_(path), log_(log) {
    log_.writeLine("Performing Clip Test");
    scissorTest();
    clipNodeTest();
}

bool ClipTest::isScissorEnabled() const {
    // Only logged; the answer below comes from the whole path.
    if (const osg::StateSet* own = path_.drawable.getStateSet())
        log_.writeLine("state available: ", own);
    return path_.isEnabled(GL_SCISSOR_TEST);
}

void ClipTest::scissorTest() {
    const auto findScissor = [](const osg::StateSet& stateSet) {
        return dynamic_cast<const osg::Scissor*>(stateSet.getAttribute(osg::StateAttribute::SCISSOR));
    };
    const osg::StateSet* holder = path_.findStateSet(findScissor);
    // The mode and the rectangle may come from different state sets, each the innermost that has
    // its own; both are needed.
    scissored_ = isScissorEnabled() && holder;
    log_.writeLine("scissored: ", spell(scissored_));
    if (holder) {
        const osg::Scissor& scissor = *findScissor(*holder);
        // Stored even while the mode is off: getScissor() then withholds it, but hidesAnchor()
        // still goes by it.
        scissor_ =
            gui_objects::Rectangle2d::fromSize(scissor.x(), scissor.y(), scissor.width(), scissor.height());
        log_.writeLine("Scissor found on group node");
        log_.writeLine("X, width: ", scissor.x(), ", ", scissor.width());
        log_.writeLine("Y, height: ", scissor.y(), ", ", scissor.height());
    }
    log_.writeLine("Handled: ", spell(scissored_));
}

void ClipTest::clipNodeTest() {
    // Runs to the end of the path without stopping, so a deeper clip node replaces one above it.
    for (std::size_t depth = 0; depth < path_.nodes.size(); ++depth) {
        log_.writeLine("Node class name: ", path_.nodes[depth]->className());
        if (const auto* clipNode = dynamic_cast<const osg::ClipNode*>(path_.nodes[depth])) {
            log_.writeLine("Clip node found");
            clipNode_ = clipNode;
            clipNodeDepth_ = depth;
        }
    }

    if (clipNode_) {
        // Points are row vectors, so plane · (p * M) equals (M * plane) · p, and multiplying from
        // the left brings a plane down to the drawable without an inverse. Below a shift of 10
        // along x, the plane (1, 0, 0, -12), which keeps x >= 12, becomes (1, 0, 0, -2) and keeps
        // the local x >= 2.
        const osg::Matrixd toClipNode = path_.getTransform(clipNodeDepth_, path_.nodes.size());
        for (unsigned k = 0; k < std::min(clipNode_->getNumClipPlanes(), PickVolume::maxClipPlanes); ++k) {
            const osg::ClipPlane& plane = *clipNode_->getClipPlane(k);
            const osg::Vec4d& e = plane.getClipPlane();
            log_.writeLine("Plane ", k, ": ", e.x(), ", ", e.y(), ", ", e.z(), ", ", e.w());
            if (path_.isEnabled(GL_CLIP_PLANE0 + plane.getClipPlaneNum()) || clipsItself(*path_.nodes.back()))
                cuttingPlanes_.push_back(toClipNode * getEquation(plane));
        }
    }
    log_.writeLine("Handled: ", spell(!cuttingPlanes_.empty()));
}

/// The point is in the coordinates that the node at this depth of the path stands in.
bool ClipTest::isInsideClipPlanes(const osg::Vec3d& point, std::size_t depth) const {
    // Needs a clip node, which the callers check first. All its planes count here, whatever their
    // modes, unlike in cuttingPlanes_.
    const osg::Vec4d position(point * path_.getTransform(clipNodeDepth_, depth), 1);
    return std::ranges::all_of(clipNode_->getClipPlaneList(), [&](const auto& plane) {
        const double side = getEquation(*plane) * position;
        log_.writeLine("S: ", side);
        return side >= 0;
    });
}

bool ClipTest::hidesAnchor(const osg::Matrixd& worldToWindow) const {
    const auto isInsideScissor = [&](const osg::Vec3d& anchor, std::size_t depth) {
        // Starts below the camera at index 0, whose transform is the view matrix that
        // worldToWindow already holds; from 0 it would be applied twice.
        const osg::Vec3d pixel = anchor * path_.getTransform(1, depth) * worldToWindow;
        return isInsideRectangle(pixel.x(), pixel.y(), scissor_->getXMin(), scissor_->getYMin(),
                                 scissor_->getWidth(), scissor_->getHeight(), ScreenCoords::scissorTolerance);
    };
    for (std::size_t depth = 0; depth < path_.nodes.size(); ++depth) {
        const auto* marker = dynamic_cast<const ScreenCoords*>(path_.nodes[depth]);
        if (!marker || !marker->getClipTest())
            continue;
        // A clip node cuts only what hangs below it, so a marker above it is left alone.
        if (clipNode_ && clipNodeDepth_ < depth && !isInsideClipPlanes(marker->getAnchor(), depth))
            return true;
        if (scissor_ && !isInsideScissor(marker->getAnchor(), depth))
            return true;
    }
    // A text's position is in the drawable's own coordinates, hence the full depth of the path.
    const auto* text = dynamic_cast<const TextDrawable*>(&path_.drawable);
    return text && text->getClipTest() && clipNode_ &&
           !isInsideClipPlanes(text->getPosition(), path_.nodes.size());
}

void ClipTest::narrow(PickVolume& volume, const osg::Matrixd& localToWindow) const {
    if (const auto scissor = getScissor())
        volume.cut(PickVolume(*scissor, localToWindow));
    cutByClipPlanes(volume);
}

void ClipTest::cutByClipPlanes(PickVolume& volume) const {
    for (const osg::Vec4d& plane : cuttingPlanes_)
        volume.cut(plane);
}

std::optional<gui_objects::Rectangle2d> ClipTest::getScissor() const {
    return scissored_ ? scissor_ : std::nullopt;
}

} // namespace kz::openscenegraph
