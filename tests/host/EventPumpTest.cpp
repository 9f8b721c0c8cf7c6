/*
 * Checks the order in which posted tasks run, by letting each one add its letter to a string. A
 * newly posted task may be absorbed by a waiting one, pass it, or be stopped by it, as coalesce()
 * of the waiting task decides.
 */
#include "services/EventPump.h"

#include "support/Reports.h"

#include <thread>

namespace {

using namespace services::system_events;

/// Notes its letter. Capitals are user input; a task absorbs one of the same letter, and lets all pass a
/// dash.
class Letter : public Task {
public:
    Letter(char letter, std::string& ran) : letter_(letter), ran_(ran) {}

    void run() override {
        // It throws before its letter is added, so a failed task leaves no trace in the string.
        if (letter_ == '!')
            throw std::runtime_error("failed");
        ran_ += letter_;
    }
    bool isInteraction() const override { return std::isupper(letter_); }
    Coalescing coalesce(const Task& newer) override {
        if (letter_ == '-')
            return Coalescing::Unrelated;
        return static_cast<const Letter&>(newer).letter_ == letter_ ? Coalescing::Absorbed
                                                                    : Coalescing::Barrier;
    }

private:
    char letter_;
    std::string& ran_;
};

class EventPump : public testing::Test {
protected:
    void postAll(std::string_view letters) {
        for (const char letter : letters)
            post(std::make_unique<Letter>(letter, ran));
    }
    std::string ran;
};

TEST_F(EventPump, CoalescesPastUnrelatedTasksButNotPastBarriers) {
    postAll("aa-aba");
    svWS_ProcessPendingEvents();
    // The third a passes the dash and is absorbed by the first. The last one meets b, which is a
    // barrier, and so has to run itself.
    EXPECT_EQ(ran, "a-ba");
}

TEST_F(EventPump, HoldsUserInputBackWhileItWaitsForAnotherThread) {
    postAll("AB");
    std::jthread poster([&] { postAll("c"); });
    // The capitals were posted first but stay in the queue while c runs, and come in their own
    // order with the next call.
    svWS_ProcessExposeEvents();
    EXPECT_EQ(ran, "c");
    svWS_ProcessPendingEvents();
    EXPECT_EQ(ran, "cAB");
}

TEST_F(EventPump, ReportsAFailedTaskAndGoesOn) {
    postAll("a!b");
    EXPECT_THAT(test::takeReportIds(), testing::ElementsAre("KORVAX:InternalError"));
    EXPECT_EQ(ran, "ab");
}

} // namespace
