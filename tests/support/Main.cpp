/*
 * Runs the tests and collects what is reported meanwhile. The handler in main appends to one
 * shared list, which takeReports empties. Watchman fails a test that ends with reports still in
 * that list, or with another number of live arrays than it started with.
 */
#include "services/EventPump.h"
#include "support/Reports.h"
#include "vy/Array.h"

#include <utility>

namespace test {
namespace {

std::vector<services::Report> reports;

// Empties the whole list whichever field is asked for, so a second call can't fetch another field
// of the same reports.
std::vector<std::string> takeField(std::string services::Report::*field) {
    std::vector<std::string> values;
    for (const services::Report& report : takeReports())
        values.push_back(report.*field);
    return values;
}

class Watchman : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { arraysBefore_ = vyCountArrays().live; }

    // Taking the reports first also runs the pending events, so the arrays are counted after
    // those.
    void OnTestEnd(const testing::TestInfo&) override {
        for (const services::Report& report : takeReports())
            ADD_FAILURE() << "Nobody expected this " << report;
        EXPECT_EQ(vyCountArrays().live, arraysBefore_) << "Host arrays were left alive";
    }

    std::size_t arraysBefore_ = 0;
};

} // namespace

std::vector<services::Report> takeReports() {
    // Waiting events may still report something, so they run before the list is read.
    svWS_ProcessPendingEvents();
    for (const services::Report& report : reports)
        EXPECT_THAT(report.text, testing::Not(testing::HasSubstr("KORVAX:")))
            << "The catalogue lacks a sentence";
    return std::exchange(reports, {});
}

std::vector<std::string> takeReportIds() {
    return takeField(&services::Report::identifier);
}

std::vector<std::string> takeReportedProperties() {
    return takeField(&services::Report::property);
}

} // namespace test

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // The list of listeners owns the Watchman and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new test::Watchman);
    const services::ReportHandler handler(
        [](const services::Report& report) { test::reports.push_back(report); });
    return RUN_ALL_TESTS();
}
