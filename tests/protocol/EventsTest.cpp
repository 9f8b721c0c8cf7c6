/*
 * Tests what events do beyond carrying data. A queued input event either absorbs a newer one or
 * says how the two relate, and a finished print hands its result to the token that waits for it.
 * The context below collects answers and messages in memory, so that an executed event can be
 * judged by what it left there.
 */
#include "protocol/Events.h"

#include "kzcore/NullEventExecutionContext.h"
#include "vy/Typed.h"

#include <gmock/gmock.h>

namespace {

using namespace kz::openscenegraph;
using Coalesceable = kz::Event::Coalesceable;

struct Context : kz::test::NullEventExecutionContext {
    // Appends the bare format string and ignores the arguments, which is enough for messages
    // without placeholders.
    void printf(const char* format, ...) override { printed += format; }
    void markTokenReady(Cookie, vy::ArrayPtr data) override { answers.push_back(std::move(data)); }
    using NullEventExecutionContext::markTokenReady;

    std::string printed;
    std::vector<vy::ArrayPtr> answers;
};

// All coordinates but x are 0, so x alone tells two motions apart.
UI_EventRecord motion(int button, int x, int modifiers) {
    UI_EventRecord record;
    record.initializeButtonMotion(button, x, 0, modifiers, 0, 0);
    return record;
}

UI_EventRecord keyDown(int key, int character, int modifiers) {
    UI_EventRecord record;
    record.initializeKeyDown(key, character, modifiers);
    return record;
}

TEST(Events, InputCoalescesOnlyWithTheSameAct) {
    UI_EventRecord release;
    release.initializeButtonUp(1, 5, 0, 0, 0, 0);
    // Motions merge if button and modifiers agree, key presses if key, character and modifiers
    // agree. A motion after a key press is Unrelated in just one row, with key 100 and equal
    // modifiers; key 98 or a change of modifiers makes it a Barrier.
    const std::tuple<UI_EventRecord, UI_EventRecord, Coalesceable> cases[] = {
        {motion(1, 5, 0), motion(1, 9, 0), Coalesceable::Absorbed},
        {motion(1, 5, 0), motion(2, 9, 0), Coalesceable::Barrier},
        {motion(1, 5, 0), motion(1, 9, 4), Coalesceable::Barrier},
        {motion(1, 5, 0), release, Coalesceable::Barrier},
        {keyDown(65, 'a', 0), keyDown(65, 'a', 0), Coalesceable::Absorbed},
        {keyDown(65, 'a', 0), keyDown(66, 'a', 0), Coalesceable::Barrier},
        {keyDown(65, 'a', 0), keyDown(65, 'A', 0), Coalesceable::Barrier},
        {keyDown(65, 'a', 0), keyDown(65, 'a', 4), Coalesceable::Barrier},
        {keyDown(100, 0, 4), motion(1, 9, 4), Coalesceable::Unrelated},
        {keyDown(100, 0, 4), motion(1, 9, 0), Coalesceable::Barrier},
        {keyDown(98, 0, 4), motion(1, 9, 4), Coalesceable::Barrier},
    };
    for (const auto& row : cases) {
        // Names the row by its index in the table when a check fails.
        SCOPED_TRACE(&row - cases);
        const auto& [queued, newer, answer] = row;
        UIEvent event(queued);
        EXPECT_EQ(event.coalesce(UIEvent(newer)), answer);
        // An absorbing event takes over the newer point, so x becomes 9 instead of 5. After any
        // other answer the queued event must be as it was.
        EXPECT_EQ(std::get<0>(event.fields()).getScreenPoint(),
                  (answer == Coalesceable::Absorbed ? newer : queued).getScreenPoint());
    }
    EXPECT_EQ(UIEvent(release).coalesce(AcknowledgeEvent(Cookie(1))), Coalesceable::Unrelated);
}

TEST(Events, APrintAlwaysAnswersAndSaysWhenItFailed) {
    auto image = std::make_unique<gui_objects::CData>(2, 3);
    // The last of 2 x 3 x 3 = 18 bytes, which must be the last one in the converted array too.
    image->getData().back() = 77;
    Context context;
    PrintCompleteEvent(PrintStatus::Success, Cookie(1), std::move(image)).execute(context);
    PrintCompleteEvent(PrintStatus::Failure, Cookie(2), nullptr).execute(context);
    // The value 3 stands for a status that the event does not recognize.
    PrintCompleteEvent(PrintStatus{3}, Cookie(3), std::make_unique<gui_objects::CData>()).execute(context);

    ASSERT_EQ(context.answers.size(), 3);
    // The sizes of the 2 by 3 image arrive swapped, with the three bytes of a pixel as the last
    // dimension.
    EXPECT_TRUE(std::ranges::equal(vyGetDimensions(context.answers[0].get()), std::array{3u, 2u, 3u}));
    EXPECT_EQ(vy::elements<std::uint8_t>(context.answers[0].get()).back(), 77);
    EXPECT_FALSE(context.answers[1]);
    // A failure is answered with a null array, an unrecognized status with the single number 1, so
    // the two can be told apart.
    EXPECT_TRUE(std::ranges::equal(vy::elements<std::int32_t>(context.answers[2].get()), std::array{1}));
    EXPECT_EQ(context.printed, "print failed\nprint finished with unrecognized status\n");
}

} // namespace
