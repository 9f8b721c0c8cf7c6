#pragma once

#include <deque>
#include <memory>
#include <sstream>

namespace gui_objects::test {

/// Holds the calls that a test double is expected to receive, and checks those that it does receive.
class TestRecorder {
public:
    /// One call with its arguments.
    class TestUnit {
    public:
        virtual ~TestUnit() = default;
        /// Asked of the expected unit, which writes to the report how the two differ.
        virtual bool matches(const TestUnit& actual, std::ostream& report) const = 0;
        virtual std::string name() const = 0;
    };

    void expect(std::unique_ptr<TestUnit> unit) { expected_.push_back(std::move(unit)); }

    /// Uses up the oldest expectation. The call may proceed if it is the one expected.
    bool handle(std::unique_ptr<TestUnit> actual) {
        if (expected_.empty()) {
            report_ << "unexpected " << actual->name() << '\n';
            return false;
        }
        const std::unique_ptr<TestUnit> expected = std::move(expected_.front());
        expected_.pop_front();
        return expected->matches(*actual, report_);
    }

    /// Whether all the expected calls came, and no others.
    bool isSatisfied() const { return expected_.empty() && report_.view().empty(); }
    std::string getReport() const { return report_.str(); }

private:
    std::deque<std::unique_ptr<TestUnit>> expected_;
    std::ostringstream report_;
};

} // namespace gui_objects::test
