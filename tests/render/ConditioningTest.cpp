/*
 * Checks that peeling the transparent parts of a camera leaves the scene as it found it, even if a
 * drawing pass throws halfway. Specimens builds a scene with many kinds of state and keeps a copy
 * of each state set, and FailingRenderer throws after a chosen number of passes. The test peels
 * once for each possible point of failure and once without any, and compares scene and copies
 * after every round.
 */
#include "render/peeling/DepthPeeler.h"
#include "render/peeling/TransparencyConditioningVisitor.h"
#include "scene/Layers.h"
#include "scene/NodeRecords.h"
#include "support/FigureTest.h"

#include <osg/ColorMask>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Point>
#include <osg/PolygonOffset>
#include <osgUtil/SceneView>

namespace {

using namespace kz::openscenegraph;
using Attribute = osg::StateAttribute;

/// A camera with each kind of state that a peel touches.
struct Specimens {
    Specimens() {
        root->addChild(camera);
        camera->setViewport(0, 0, 8, 8);
        camera->addChild(content);

        osg::StateSet& glass = addDrawable(true);
        glass.setMode(GL_BLEND, Attribute::ON | Attribute::PROTECTED);
        glass.setAttributeAndModes(new osg::PolygonOffset(1, 10));
        glass.setAttribute(new osg::ColorMask(true, true, true, false));
        addDrawable(false).setAttributeAndModes(new osg::PolygonOffset(1, 10));
        addDrawable(false).setMode(GL_BLEND, Attribute::ON);
        // Leaves a transparent state set without a depth attribute, so there is nothing to put
        // back and an added one would be noticed.
        addDrawable(true).removeAttribute(Attribute::DEPTH);

        osg::StateSet& dots = addDrawable(true);
        dots.setAttribute(new osg::Point(5));
        dots.setMode(GL_POINT_SMOOTH, Attribute::ON | Attribute::PROTECTED);
        kz::addUserData(*dots.getParent(0), new kz::CustomBlendMode);

        // A translucent model whose file gives one of its parts the opaque bin.
        osg::StateSet& model = addDrawable(true);
        model.setMode(GL_BLEND, Attribute::ON);
        osg::Geode& geode = *content->getChild(content->getNumChildren() - 1)->asGeode();
        // The geode has to take the state set before the drawable lets go of it on the next line,
        // since the scene holds the only references to it.
        geode.setStateSet(&model);
        geode.getDrawable(0)->setStateSet(nullptr);
        const osg::ref_ptr part = new osg::Geometry;
        geode.addDrawable(part);
        stateSets.push_back(part->getOrCreateStateSet());
        setLayerRenderBin(*stateSets.back(), Layer::Middle, false, true);
        stateSets.back()->setMode(GL_DEPTH_TEST, Attribute::ON);

        // Copied last, when the state is complete. The copies are shallow and share the attribute
        // objects, so equal lists later mean that the same objects are back in place and not
        // merely similar ones.
        for (osg::StateSet* stateSet : stateSets)
            originals.emplace_back(new osg::StateSet(*stateSet));
    }

    osg::StateSet& addDrawable(bool transparent) {
        const osg::ref_ptr geode = new osg::Geode;
        geode->addDrawable(new osg::Geometry);
        content->addChild(geode);
        stateSets.push_back(geode->getDrawable(0)->getOrCreateStateSet());
        setLayerRenderBin(*stateSets.back(), Layer::Middle, transparent, true);
        return *stateSets.back();
    }

    void expectUnchanged() const {
        for (unsigned i = 0; i < stateSets.size(); ++i) {
            EXPECT_EQ(stateSets[i]->getAttributeList(), originals[i]->getAttributeList()) << i;
            EXPECT_EQ(stateSets[i]->getModeList(), originals[i]->getModeList()) << i;
            // A uniform set for the peel must be gone again.
            EXPECT_TRUE(stateSets[i]->getUniformList().empty()) << i;
        }
        for (unsigned i = 0; i < content->getNumChildren(); ++i)
            EXPECT_EQ(content->getChild(i)->getNodeMask(), ~0u) << i;
        // With the next check, this rules out that a helper camera stays in the tree or keeps the
        // content as its child.
        EXPECT_EQ(root->getNumChildren(), 1u);
        EXPECT_EQ(content->getNumParents(), 1u);
        EXPECT_EQ(camera->getNodeMask(), ~0u);
    }

    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    osg::ref_ptr<osg::Group> content = new osg::Group;
    // Plain pointers; the nodes below content own the state sets.
    std::vector<osg::StateSet*> stateSets;
    std::vector<osg::ref_ptr<osg::StateSet>> originals;
};

struct FailingRenderer : SceneRenderer {
    explicit FailingRenderer(std::size_t goodPasses) : passesLeft(goodPasses) {}

    void draw(RenderTimings&, RenderStatCounts&, osgUtil::SceneView&, unsigned) override {
        // The old value is compared, so 2 good passes let two draws through and the third throws.
        // The counter wraps round on that throw, and a further draw would succeed.
        if (passesLeft-- == 0)
            throw std::bad_alloc();
    }

    std::size_t passesLeft;
};

using Conditioning = test::FigureTest;

TEST_F(Conditioning, LeavesTheSceneAsItWasWhicheverPassFails) {
    // Must match the number of draws in one peel of this scene: the loop expects 8 good passes to
    // be too few and 9 to be enough.
    constexpr std::size_t numPasses = 6 + 3;
    canvas().runOnRenderingThread([&](auto&) {
        const osg::ref_ptr view = new osgUtil::SceneView;
        view->setDefaults();
        // Looks up functions of the current OpenGL context, so it has to run on the rendering
        // thread.
        view->getState()->initializeExtensionProcs();
        RenderTimings timings;
        RenderStatCounts counts;

        for (std::size_t goodPasses = 0; goodPasses <= numPasses; ++goodPasses) {
            SCOPED_TRACE(goodPasses);
            // Scene and peeler are new in each round, so a failure cannot carry over through them;
            // the view is shared by all rounds.
            const Specimens scene;
            DepthPeeler peeler;
            const auto peel = [&] {
                TransparencyConditioningVisitor visitor;
                // Visits what is below the camera and not the camera itself. The visitor has to
                // collect the state sets before it can condition them.
                scene.camera->traverse(visitor);
                visitor.conditionTransparentState();
                FailingRenderer renderer(goodPasses);
                peeler.peelCamera(*scene.camera, *view, timings, counts, renderer, visitor);
            };
            if (goodPasses < numPasses)
                EXPECT_THROW(peel(), std::bad_alloc);
            else
                EXPECT_NO_THROW(peel());
            // The visitor and the renderer are local to peel() and already destroyed here, so
            // restoring done in a destructor counts too.
            scene.expectUnchanged();
        }
    });
}

} // namespace
