#pragma once

#include "kzcore/Event.h"
#include "kzcore/Exceptions.h"

#include <vector>

/// The events that the graphics core defines itself. They never leave the process, so their text form is
/// for people to read and has no factory.
namespace kz {

/// Reports the error's identifier and text to the user, then hands it to the client.
class ExceptionEvent : public Event {
public:
    explicit ExceptionEvent(RenderingException exception) : exception_(std::move(exception)) {}

    void serialize(std::ostream& out) const override;
    void execute(EventExecutionContext& context) override;

private:
    RenderingException exception_;
};

/// Several events that are delivered together.
class CompositeEvent : public Event {
public:
    explicit CompositeEvent(std::vector<std::unique_ptr<Event>> events) : events_(std::move(events)) {}

    void serialize(std::ostream& out) const override;
    void execute(EventExecutionContext& context) override;

private:
    std::vector<std::unique_ptr<Event>> events_;
};

/// Destroys a host array when it is executed, and only then.
class FreeArrayEvent : public Event {
public:
    explicit FreeArrayEvent(vyArray* array = nullptr) : array_(array) {}

    void setArray(vyArray* array) { array_ = array; }
    void serialize(std::ostream& out) const override;
    void execute(EventExecutionContext& context) override;

private:
    vyArray* array_;
};

class EnableWebOutputEvent : public Event {
public:
    explicit EnableWebOutputEvent(int value) : value_(value) {}

    void serialize(std::ostream& out) const override;
    void execute(EventExecutionContext& context) override;

private:
    int value_;
};

} // namespace kz
