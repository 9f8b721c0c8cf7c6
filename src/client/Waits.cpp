// The requests of `OsgSceneClient` that are answered, and how it waits for them.

#include "client/ClientExceptions.h"
#include "client/OsgSceneClientImpl.h"
#include "protocol/Commands.h"
#include "protocol/Events.h"
#include "scene/PeerNodes.h"
#include "services/Reports.h"
#include "services/System.h"
#include "vy/Typed.h"
#include "vy/Unicode.h"

#include <cmath>

namespace kz::openscenegraph {
namespace {

constexpr double viewportPatienceSeconds = 5;
constexpr int viewportPauseMs = 20;

/// Keeps the host processing its events for as long as a condition holds.
class polling_ppeHook final : public services::system_events::PpeDispatchHook {
public:
    explicit polling_ppeHook(std::function<bool()> isPending) : isPending_(std::move(isPending)) {}
    bool isDone() override { return !isPending_(); }

private:
    std::function<bool()> isPending_;
};

/// Sleeps in the event pump. An event wakes it early, hence the loop.
void pauseFor(int milliseconds) {
    // The end is fixed once, but each turn passes the full time to the pump again. A pause of 20
    // ms that is woken after 15 can therefore last about 35.
    const double end = tqRealtime() + milliseconds / 1000.0;
    while (tqRealtime() < end)
        svWS_ProcessPendingEvents(milliseconds, svWS_NO_LIMIT, true);
}

Cookie getHitCookie(const vyArray* answer) {
    const auto bits = vy::elements<std::uint64_t>(vyGetField(answer, 0, events::hitCookieField));
    // The field carries the cookie as one unsigned 64-bit element. Any other count gives a default
    // cookie.
    return bits.size() == 1 ? Cookie(static_cast<std::int64_t>(bits[0])) : Cookie();
}

gui_objects::Point3d getHitPoint(const vyArray* answer) {
    const auto xyz = vy::elements<double>(vyGetField(answer, 0, events::hitPointField));
    return xyz.size() == 3 ? gui_objects::Point3d{xyz[0], xyz[1], xyz[2]} : gui_objects::Point3d();
}

} // namespace

/// A command on its way to an answer. However the wait ends, its token goes back.
class OsgSceneClient::Request {
public:
    Request(OsgSceneClient& client, Cookie token, std::unique_ptr<Command> command,
            const WaitingObjectReference& waiting)
        : client_(client),
          waiting_(waiting),
          token_(token),
          receipt_(command->requestReceipt()),
          command_(std::move(command)) {}
    // After `takeAnswer` the record is gone and there is nothing left to close. After a timeout or
    // a lost wait, the receipt passed here lets the table recognise an answer that still comes.
    ~Request() { client_.state_->tokens.abandon(token_, receipt_); }

    Cookie getToken() const { return token_; }

    // Call it once at most, since the command is moved out. If the waiting object has already
    // gone, nothing is sent and the command dies with the request.
    void send() {
        if (waiting_.isValid())
            client_.sendCommandToServer(std::move(command_), true);
    }

    bool isAnswered() const { return waiting_.isValid() && isReady(); }
    /// Whether an answer is still wanted and may still come.
    bool isPending() const {
        // Apart from the answer, three things end the wait: the waiting object goes away, the
        // connection drops, or the command is settled without having answered.
        return waiting_.isValid() && client_.connected_ && !isReady() && !receipt_.isSettled();
    }

    vy::ArrayPtr takeAnswer() {
        if (!waiting_.isValid())
            throw WaitingObjectReferenceInvalidException();
        if (!isReady())
            throw NoAnswerException();
        return client_.retrieveTokenData(token_);
    }

private:
    // The record must still exist. An answer without data erases it, and the table would then
    // throw `InvalidTokenException`, so commands sent through a `Request` have to be answered with
    // data.
    bool isReady() const { return client_.state_->tokens.isReady(token_); }

    OsgSceneClient& client_;
    // Kept by reference, so that a change of its validity during the wait is seen. It must outlive
    // the request.
    const WaitingObjectReference& waiting_;
    Cookie token_;
    // Declared ahead of `command_` because members are initialised in this order: the receipt has
    // to be taken while the constructor's `command` still owns the object.
    CommandReceipt receipt_;
    std::unique_ptr<Command> command_;
};

// The token is passed after all the fields, so a command class used here must take it as its last
// constructor argument.
template <class CommandClass, class... Fields>
vy::ArrayPtr OsgSceneClient::ask(const WaitingObjectReference& waiting, Fields... fields) {
    const Cookie token = checkOutToken();
    Request request(*this, token, std::make_unique<CommandClass>(std::move(fields)..., token), waiting);
    pollForACT(request, waiting);
    return request.takeAnswer();
}

void OsgSceneClient::pollForACT(Request& request, const WaitingObjectReference& waiting) {
    state_->log.writeLine("pollForACT(", request.getToken(), ") {");
    // The request already holds its token here, but its command stays unsent until the viewport is
    // valid. Each probe in between opens and closes a request of its own. Once the flag is set,
    // the probing is skipped.
    if (!state_->viewportValid)
        waitForViewport(waiting);
    request.send();
    while (request.isPending())
        svWS_ProcessExposeEvents();
    state_->log.writeLine(request.isAnswered() ? "ACT ready }" : "lost }");
}

void OsgSceneClient::waitForViewport(const WaitingObjectReference& waiting) {
    state_->log.writeLine(" waiting for viewport");
    // Dropping the fraction of the current second makes the patience between four and five
    // seconds: from 100.7 the deadline is 105, which is 4.3 seconds away.
    const double deadline = std::trunc(tqRealtime()) + viewportPatienceSeconds;
    while (!isViewportValid(waiting)) {
        pauseFor(viewportPauseMs);
        if (tqRealtime() >= deadline)
            throw ViewportNotValidException();
    }
    state_->viewportValid = true;
    state_->log.writeLine(" done waiting for viewport");
}

bool OsgSceneClient::isViewportValid(const WaitingObjectReference& waiting) {
    const Cookie token = checkOutToken();
    Request request(*this, token, std::make_unique<IsViewportValidCommand>(token), waiting);
    // Declared after `request`, to which the hook's lambda refers. Locals are destroyed in reverse
    // order, so the registration goes first.
    const auto registration = sysq::addProcessPendingEventsHook(
        std::make_unique<polling_ppeHook>([&] { return request.isPending(); }));
    request.send();
    // Called once, without a loop, because the hook keeps the processing going while the request
    // is pending.
    processPendingEvents();
    // A lost answer throws here and so ends `waitForViewport` at once, before its deadline.
    return vyGetScalarInt(request.takeAnswer().get()) != 0;
}

vy::ArrayPtr OsgSceneClient::printToImageWriter(std::unique_ptr<ImageWriter> writer,
                                                const WaitingObjectReference& waiting) try {
    state_->log.writeLine("printToImageWriter");
    return ask<PrintToImageWriterCommand>(waiting, std::move(writer));
} catch (const MsgException& failure) {
    failure.invoke();
    return nullptr;
}

vy::ArrayPtr OsgSceneClient::getCData(bool paint, const WaitingObjectReference& waiting) try {
    state_->log.writeLine("getCData");
    return ask<GetCDataCommand>(waiting, paint);
} catch (const ViewportNotValidException& failure) {
    // Handlers are tried in order, so this one stands before the general one. A viewport that
    // never became valid is only a warning here, and the caller still gets null.
    vyWarningMsgId(fl::except::Key<"KORVAX:kzcore:Canvas", "SceneClientException">(
        vy::toUtf8(failure.GetUnicodeMessageTxt())));
    return nullptr;
} catch (const MsgException& failure) {
    failure.invoke();
    return nullptr;
}

SceneClient::SceneNode* OsgSceneClient::performHittest(const gui_objects::Rectangle2i& area,
                                                       const WaitingObjectReference& waiting,
                                                       gui_objects::Point3d* hitPoint) try {
    state_->log.writeLine("performHittest(", area, ")");
    const vy::ArrayPtr answer = ask<PerformHittestCommand>(waiting, area);
    SceneNode* node = answer ? toSceneNode(getPeerOwner(getHitCookie(answer.get()))) : nullptr;
    // Without a hit, the caller's point keeps its old value.
    if (node && hitPoint)
        *hitPoint = getHitPoint(answer.get());
    return node;
} catch (const MsgException& failure) {
    failure.invoke();
    return nullptr;
}

Cookie OsgSceneClient::sendACT() {
    const Cookie token = checkOutToken();
    state_->log.writeLine("sendACT -> ", token);
    send<RequestAcknowledgeCommand>(token);
    return token;
}

bool OsgSceneClient::hasACTReturned(Cookie token) {
    state_->log.writeLine("hasACTReturned(", token, ")");
    // Absence from the table counts as returned, because an answer without data erases its record.
    // A token never checked out therefore gives true as well, and one answered with data gives
    // false until it is retrieved.
    return !state_->tokens.contains(token);
}

Cookie OsgSceneClient::checkOutToken() {
    state_->log.writeLine("checkOutToken");
    return state_->tokens.checkOut();
}

void OsgSceneClient::markTokenReady(Cookie token) {
    state_->log.writeLine("markTokenReady(", token, ")");
    state_->tokens.markReady(token);
}

void OsgSceneClient::markTokenReady(Cookie token, vy::ArrayPtr data) {
    // The pointer has to be logged before `data` is moved away.
    state_->log.writeLine("markTokenReady(", token, ",", data.get(), ")");
    state_->tokens.markReady(token, std::move(data));
}

vy::ArrayPtr OsgSceneClient::retrieveTokenData(Cookie token) {
    vy::ArrayPtr data = state_->tokens.retrieve(token);
    // Logged after the retrieval, whose result it shows, so a retrieval that throws leaves no
    // line.
    state_->log.writeLine("retrieveTokenData(", token, ") -> ", data.get());
    return data;
}

void OsgSceneClient::processPendingEvents(int timeoutMs, int maxEvents, bool withInteractions) {
    svWS_ProcessPendingEvents(timeoutMs, maxEvents, withInteractions);
}

void OsgSceneClient::processPendingEvents() {
    svWS_ProcessPendingEvents();
}

} // namespace kz::openscenegraph
