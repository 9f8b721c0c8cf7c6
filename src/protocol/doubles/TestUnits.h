/*
 * Turns a call on a context into an object that a recorder can compare with an expected one. One
 * template serves the different kinds of call, and the aliases at the end name them. Matching
 * tests the class first and then the first argument, if there is one, through the overload of
 * agree that fits its type; a mismatch is described in the report stream.
 */
#pragma once

#include "gui_objects/Font.h"
#include "gui_objects/TestRecorder.h"
#include "kzcore/Event.h"
#include "scene/Vocabulary.h"

#include <osg/Node>

#include <tuple>

namespace kz::test {

/// A call of a command execution context. Two match when they are of one class and agree in their first
/// argument, a cookie or an event; the other arguments are only kept alive.
template <services::FixedText Name, class... Arguments>
class VANTOR_EXPORT CallTestUnit final : public gui_objects::test::TestRecorder::TestUnit {
public:
    explicit CallTestUnit(Arguments... arguments) : arguments_(std::move(arguments)...) {}

    std::string name() const override { return Name.text; }

    bool matches(const TestUnit& actual, std::ostream& report) const override {
        // The name is part of the type, so a FindNodeTestUnit does not match a FindGroupTestUnit,
        // although both hold just one cookie.
        const auto* call = dynamic_cast<const CallTestUnit*>(&actual);
        if (!call) {
            report << "wrong test unit: expected " << name() << "  actual " << actual.name();
            return false;
        }
        // A plain if would not compile for a unit without arguments, such as TickTestUnit, as its
        // tuple has no element 0.
        if constexpr (sizeof...(Arguments) != 0)
            return agree(std::get<0>(arguments_), std::get<0>(call->arguments_), report);
        return true;
    }

private:
    static bool agree(gui_objects::Cookie expected, gui_objects::Cookie actual, std::ostream& report) {
        if (expected != actual)
            report << "cookie exp " << expected.getValue() << "  act " << actual.getValue() << '\n';
        return expected == actual;
    }

    // Compares addresses, not contents: two separate events with equal values do not match.
    static bool agree(const Event* expected, const Event* actual, std::ostream& report) {
        if (expected != actual)
            report << "event exp " << expected << "  act " << actual << '\n';
        return expected == actual;
    }

    // Nodes and fonts are held by counted pointers and live as long as the unit; an event is a
    // bare pointer, which the unit does not own.
    std::tuple<Arguments...> arguments_;
};

template <services::FixedText Name, class... Kept>
using CookieTestUnit = CallTestUnit<Name, gui_objects::Cookie, Kept...>;

using NodePtr = osg::ref_ptr<osg::Node>;
using FontPtr = std::shared_ptr<gui_objects::font::Font>;

using RegisterNodeTestUnit = CookieTestUnit<"RegisterNodeTestUnit", NodePtr>;
using RegisterGroupTestUnit = CookieTestUnit<"RegisterGroupTestUnit", NodePtr, NodePtr>;
using UnregisterNodeTestUnit = CookieTestUnit<"UnregisterNodeTestUnit">;
using FindNodeTestUnit = CookieTestUnit<"FindNodeTestUnit">;
using FindGroupTestUnit = CookieTestUnit<"FindGroupTestUnit">;
using RegisterFontTestUnit = CookieTestUnit<"RegisterFontTestUnit", FontPtr>;
using UnregisterFontTestUnit = CookieTestUnit<"UnregisterFontTestUnit">;
using FindFontTestUnit = CookieTestUnit<"FindFontTestUnit">;
using TickTestUnit = CallTestUnit<"TickTestUnit">;
using TockTestUnit = CallTestUnit<"TockTestUnit">;

/// For the host's own contexts: ours do not record these calls.
using SendEventToClientTestUnit = CallTestUnit<"SendEventToClientTestUnit", const Event*>;
using GetServerTestUnit = CallTestUnit<"GetServerTestUnit">;
using GetClientIDTestUnit = CallTestUnit<"GetClientIDTestUnit">;

} // namespace kz::test
