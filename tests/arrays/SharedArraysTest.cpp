/*
 * Checks OSG arrays that show the memory of host arrays without copying it, the views of parts of
 * them, index arrays with storage of their own, and the gathering of data through one-based
 * indices. Data that is let go isn't freed on the spot but when the host processes its pending
 * events. The tests therefore call svWS_ProcessPendingEvents before they count live arrays or look
 * for stale pointers.
 */
#include "arrays/SharedArrays.h"

#include "arrays/Expansion.h"
#include "arrays/SharedImage.h"
#include "kzcore/UserInterrupt.h"
#include "services/EventPump.h"
#include "support/Reports.h"

#include <thread>

namespace kz::openscenegraph {
namespace {

using namespace gui_objects;
using testing::ElementsAre;

// Callers often pass a temporary, which dies when the call is over, so the new object has to keep
// hold of the data by itself.
template <class Shared>
osg::ref_ptr<Shared> share(const vy::ArrayPtr& array) {
    return new Shared(array.get());
}

// Copies the elements out, so the result may outlive the array, which callers often pass as a
// temporary ref_ptr.
template <class Element>
std::vector<Element> valuesOf(const osg::Array* array) {
    return {elementsOf<Element>(array).begin(), elementsOf<Element>(array).end()};
}

TEST(SharedArrays, ClonesAndViewsKeepTheDataUntilTheHostFreesEachCopy) {
    vy::ArrayPtr host = vy::makeArray<float>({2, 3}, {1, 2, 3, 4, 5, 6});
    osg::ref_ptr<osg::Array> shared = share<SharedVec2Array>(host);
    // Views two vertices from the second on, which starts at float 1 * 2 = 2. Even a deep clone
    // points into the host's own memory.
    osg::ref_ptr<osg::Array> view =
        new SharedSubVec2Array(osg::clone(shared.get(), osg::CopyOp::DEEP_COPY_ALL), 1, 2);
    EXPECT_EQ(view->getDataPointer(), vy::elements<float>(host.get()).data() + 2);
    host.reset();
    EXPECT_THAT(valuesOf<osg::Vec2f>(view), ElementsAre(osg::Vec2f(3, 4), osg::Vec2f(5, 6)));

    // Drops the last references on another thread. Two persistent arrays, one for the shared array
    // and one for its clone, then wait until the host's thread processes its events.
    std::thread([&] { shared = view = nullptr; }).join();
    EXPECT_EQ(vyCountArrays().persistent, 2u);
    svWS_ProcessPendingEvents();
    EXPECT_EQ(vyCountArrays().live, 0u);
}

TEST(SharedArrays, RefuseWhatTheyCannotShow) {
    EXPECT_THROW(share<SharedVec3Array>(nullptr), NullArrayException);
    EXPECT_THROW(share<SharedVec3Array>(vy::zeros<double>({3, 4})), InvalidArrayClassException);
    EXPECT_THROW(share<SharedVec3Array>(vy::zeros<float>({3, 4, 2})), InvalidArrayShapeException);
    EXPECT_THROW(share<SharedImage>(vy::zeros<float>({4, 3})), InvalidArrayClassException);
    // Bytes pass the check of the class, so it is the shape that fails: three rows, no columns, no
    // pages, or a fourth dimension.
    for (const std::vector<std::size_t>& size :
         {std::vector<std::size_t>{3, 3}, {4, 0}, {4, 2, 0}, {4, 2, 2, 2}})
        EXPECT_THROW(share<SharedImage>(vy::zeros<std::uint8_t>(size)), InvalidArrayShapeException);

    const auto ten = share<SharedFloatArray>(vy::zeros<float>({1, 10}));
    // 8 + 3 exceeds the ten elements. With SIZE_MAX the sum wraps round to 7, which a check of the
    // sum alone would accept.
    EXPECT_THROW(SharedSubFloatArray(ten, 8, 3), InvalidArrayShapeException);
    EXPECT_THROW(SharedSubFloatArray(ten, 8, SIZE_MAX), InvalidArrayShapeException);
    // No elements at all is no error for a plain array, unlike for an image.
    EXPECT_EQ(share<SharedFloatArray>(vy::zeros<float>({0, 5}))->getNumElements(), 0u);
}

TEST(SharedArrays, AssignmentGivesTheOldDataBackAndSharesTheNew) {
    const auto target = share<SharedFloatArray>(vy::zeros<float>({1, 1}));
    *target = *share<SharedFloatArray>(vy::makeArray<float>({1, 3}, {1, 2, 3}));
    // A view without a parent is empty and doesn't throw; the assignment then gives it parent,
    // offset and count.
    const osg::ref_ptr view = new SharedSubFloatArray(nullptr, 1, 1);
    EXPECT_EQ(view->getNumElements(), 0u);
    *view = *osg::ref_ptr(new SharedSubFloatArray(target, 1, 2));

    svWS_ProcessPendingEvents();
    // Only the array of three is left. The former data of the target is gone, and target and view
    // share the new.
    EXPECT_EQ(vyCountArrays().live, 1u);
    EXPECT_THAT(valuesOf<float>(view), ElementsAre(2, 3));
}

TEST(SharedArrays, AViewShowsWhatItsParentHoldsNowAndNothingWhenItHoldsTooFew) {
    const auto parent = share<SharedFloatArray>(vy::makeArray<float>({1, 3}, {1, 2, 3}));
    // The view keeps its parent, offset and count, not a pointer to data, so after the parent
    // changes it shows elements 1 and 2 of the new four, 5 and 6.
    const osg::ref_ptr view = new SharedSubFloatArray(parent, 1, 2);
    *parent = *share<SharedFloatArray>(vy::makeArray<float>({1, 4}, {4, 5, 6, 7}));
    svWS_ProcessPendingEvents(); // the host frees the former data
    EXPECT_EQ(view->getDataPointer(), parent->getDataPointer(1));
    EXPECT_THAT(valuesOf<float>(view), ElementsAre(5, 6));

    *parent = *share<SharedFloatArray>(vy::makeArray<float>({1, 2}, {8, 9}));
    // The view needs 1 + 2 = 3 elements and the parent has 2 now, so it shows nothing, not even
    // the one that is there.
    EXPECT_EQ(view->getNumElements(), 0u);
    EXPECT_EQ(view->getDataPointer(), nullptr);
}

TEST(SharedArrays, IndicesOfTheirOwnAreMadeAndDieOffTheHostsThread) {
    // Both constructors get along without the host's thread, and so do the destructors; afterwards
    // no host array is left alive.
    std::thread([] {
        const GLshort values[] = {4, -2};
        EXPECT_THAT(valuesOf<GLshort>(osg::ref_ptr(new SharedTemplateIndexArray<GLshort>(2, values))),
                    ElementsAre(4, -2));
        EXPECT_EQ(osg::ref_ptr(new SharedUIntArray(3))->getNumElements(), 3u);
    }).join();
    svWS_ProcessPendingEvents();
    EXPECT_EQ(vyCountArrays().live, 0u);
}

TEST(SharedArrays, IndicesAreWidenedWithTheirSignAndAreZeroPastTheEnd) {
    const auto shared = share<SharedUIntArray>(vy::makeArray<std::uint32_t>({2, 1}, {7, 8}));
    EXPECT_EQ(shared->index(1), 8u);
    // Index 2 is one past the two elements and reads as 0.
    EXPECT_EQ(shared->index(2), 0u);

    const GLbyte values[] = {5, -1};
    // The byte -1 is extended with its sign to 32 bits, which gives 4294967295 as an unsigned
    // value and not 255.
    EXPECT_EQ(osg::ref_ptr(new SharedTemplateIndexArray<GLbyte>(2, values))->index(1), 4294967295u);
    EXPECT_THAT(valuesOf<GLushort>(osg::ref_ptr(new SharedTemplateIndexArray<GLushort>(3))),
                ElementsAre(0, 0, 0));
}

TEST(Expansion, GathersThroughIndicesAndSharesWithoutThem) {
    const auto data = vy::makeArray<float>({1, 3}, {10, 20, 30});
    // The index array is a temporary that is gone when the lambda returns, so the result can't
    // lean on it.
    const auto expand = [&](std::vector<std::uint32_t> indices) {
        return expandFloatData(data.get(), vy::makeArray({1, indices.size()}, indices).get());
    };
    EXPECT_THAT(valuesOf<float>(expand({3, 1, 3})), ElementsAre(30, 10, 30));
    // Without indices there is nothing to gather, and the result points straight at the data.
    EXPECT_EQ(expand({})->getDataPointer(), vyGetData(data.get()));
    // Indices start at 1, so for three elements 0 and 4 are the nearest ones outside.
    EXPECT_THROW(expand({0}), InvalidArrayDataException);
    EXPECT_THROW(expand({4}), InvalidArrayDataException);
}

TEST(Expansion, AnInterruptStopsOneGatherOfPositions) {
    const auto data = vy::zeros<float>({3, 1});
    const auto indices = vy::makeArray<std::uint32_t>({1, 2}, {1, 1});
    // The thread is joined first, so the request is surely pending when the gather starts. That
    // gather uses it up, and the same call then succeeds.
    std::thread(UserInterruptTrigger::requestInterrupt).join();
    EXPECT_THROW(expandVec3Data(data.get(), indices.get()), InterruptedException);
    EXPECT_EQ(expandVec3Data(data.get(), indices.get())->getNumElements(), 2u);
}

} // namespace
} // namespace kz::openscenegraph
