/*
 * Makes allocations fail on the rendering thread during an edit, a frame, a print and a hit test.
 * Each request is repeated with a later point of failure until it gets through without one. After
 * every failure there must be a report, and a rebuilt figure must look as it did before.
 */
#include "cairo/ImageWriters.h"
#include "canvas/Work.h"
#include "endurance/FailingNew.h"
#include "endurance/Sampler.h"
#include "support/FigureTest.h"

namespace {

using namespace test;
using testing::Contains, testing::EndsWith, testing::Not;

struct Request {
    const char* name;
    void (*make)(kz::ZEPHCanvas& canvas, graphics::Figure& figure);
};

void replaceEverything(kz::ZEPHCanvas& canvas, graphics::Figure& figure) {
    removeCameras(figure);
    addSampler(figure);
    canvas.update(figure);
}

void print(kz::ZEPHCanvas& canvas, graphics::Figure&) {
    canvas.getClient().printToImageWriter(std::make_unique<kz::PictureWriter>(samplerWidth, samplerHeight),
                                          canvas);
}

const Request requests[] = {
    {"Edits", replaceEverything},
    {"Frame", [](auto& canvas, auto&) { canvas.drawFrame(); }},
    {"Print", print},
    {"HitTest",
     [](auto& canvas, auto&) {
         canvas.hitTest({0, 0, samplerWidth, samplerHeight});
     }},
};

class AllocationFailure : public FigureTest, public testing::WithParamInterface<Request> {
protected:
    AllocationFailure() { options = {.width = samplerWidth, .height = samplerHeight}; }

    /// False when the rendering thread needed no more than `count` allocations.
    bool requestWithFailureAfter(int count) {
        bool failed = false;
        // The countdown is kept per thread, so it has to be set on the rendering thread, ahead of
        // the work the request causes there.
        kz::postWork(canvas().getServer(), [count] { failAllocationAfter(count); });
        GetParam().make(canvas(), figure);
        // Runs behind that work and reads the result on the same thread.
        canvas().runOnRenderingThread([&](auto&) { failed = stopFailingAllocation(); });
        return failed;
    }
};

TEST_P(AllocationFailure, IsReportedAndTheNextFrameIsDrawn) {
    addSampler(figure);
    const gui_objects::Image whole = draw();

    // A print reports the volume and the pixmap in any case.
    const auto isAboutPainting = EndsWith("UnimplementedRenderingFeature");
    int count = 0;
    // Tries every count up to 8, then takes growing steps: 8, 10, 12, 14, 16, 19.
    for (; requestWithFailureAfter(count); count += 1 + count / 8) {
        SCOPED_TRACE(testing::Message() << "after " << count << " allocations");
        EXPECT_THAT(takeReportIds(), Contains(Not(isAboutPainting)));
        EXPECT_EQ(draw().getWidth(), samplerWidth);
        replaceEverything(canvas(), figure);
        ASSERT_TRUE(picturesAgree(draw(), whole));
        takeReports();
    }
    // Guards against a request that never allocates, for which the loop would have checked
    // nothing.
    EXPECT_GT(count, 0);
    EXPECT_THAT(takeReportIds(), testing::Each(isAboutPainting));
}

INSTANTIATE_TEST_SUITE_P(During, AllocationFailure, testing::ValuesIn(requests),
                         [](const auto& info) { return info.param.name; });

} // namespace
