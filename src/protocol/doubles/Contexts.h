#pragma once

#include "kzcore/NullCommandExecutionContext.h"
#include "kzcore/NullSceneServer.h"
#include "protocol/doubles/TestUnits.h"
#include "scene/CookieMap.h"
#include "scene/PeerNodes.h"

/// Stand-ins with which a host's tests execute commands without a canvas. For one thread.
namespace kz::test {

constexpr bool isNonNullCookie(gui_objects::Cookie cookie) {
    return !cookie.isNull();
}

/// Keeps nodes by cookie and throws the cookie exceptions, as the real context does.
template <bool (*isAcceptable)(gui_objects::Cookie)>
class VANTOR_EXPORT NodeKeepingContext : public NullCommandExecutionContext {
public:
    using NullCommandExecutionContext::NullCommandExecutionContext;

    void registerNode(Cookie cookie, osg::Node* node) override { nodes_.insert(cookie, {node, nullptr}); }
    void registerGroup(Cookie cookie, osg::Node* top, osg::Node* attach) override {
        nodes_.insert(cookie, {top, attach});
    }
    void unregisterNode(Cookie cookie) override { nodes_.erase(cookie); }
    osg::Node* findNode(Cookie cookie) override { return nodes_.at(cookie).top.get(); }
    osg::Node* findGroup(Cookie cookie) override { return nodes_.at(cookie).attach.get(); }

protected:
    openscenegraph::CookieMap<openscenegraph::GroupPeer, isAcceptable> nodes_;
};

/// Keeps no fonts, and belongs to the first client.
class VANTOR_EXPORT SimpleCommandExecutionContext : public NodeKeepingContext<openscenegraph::isValidCookie> {
public:
    explicit SimpleCommandExecutionContext(SceneServerBackEnd* server);
};

/// Keeps fonts too, and accepts negative cookies.
class VANTOR_EXPORT RegisteringCommandExecutionContext : public NodeKeepingContext<isNonNullCookie> {
public:
    RegisteringCommandExecutionContext(SceneServerBackEnd* server, int clientId);

    void registerFont(Cookie cookie, FontPtr font) override;
    void unregisterFont(Cookie cookie) override;
    FontPtr findFont(Cookie cookie) override;

    std::size_t getNumNodes() const;
    /// In the order of the cookies. The index must be below `getNumNodes`.
    osg::Node* getNode(std::size_t index) const;
    /// False for unknown cookies, too.
    bool hasChild(Cookie parent, Cookie child);

private:
    openscenegraph::CookieMap<FontPtr, isNonNullCookie> fonts_;
};

/// Hands each call to a recorder, and carries it out if the recorder agrees and `forward` is set.
class VANTOR_EXPORT RecordingCommandExecutionContext : public RegisteringCommandExecutionContext {
public:
    /// The recorder must outlive the context.
    RecordingCommandExecutionContext(SceneServerBackEnd* server, int clientId,
                                     gui_objects::test::TestRecorder& recorder, bool forward);

    void registerNode(Cookie cookie, osg::Node* node) override;
    void registerGroup(Cookie cookie, osg::Node* top, osg::Node* attach) override;
    void unregisterNode(Cookie cookie) override;
    osg::Node* findNode(Cookie cookie) override;
    osg::Node* findGroup(Cookie cookie) override;
    void registerFont(Cookie cookie, FontPtr font) override;
    void unregisterFont(Cookie cookie) override;
    FontPtr findFont(Cookie cookie) override;
    void tick() override;
    double tock() override;

private:
    /// Whether to carry the call out.
    template <class Unit, class... Arguments>
    bool record(const Arguments&... arguments);

    gui_objects::test::TestRecorder& recorder_;
    bool forward_;
};

/// Executes every command at once, whoever sends it, and leaves it with the caller.
class VANTOR_EXPORT RegisteringSceneServer : public NullSceneServer {
public:
    RegisteringSceneServer();

    void sendCommand(int clientId, std::unique_ptr<Command>&& command, bool urgent) override;

    RegisteringCommandExecutionContext& getContext() { return context_; }

private:
    RegisteringCommandExecutionContext context_;
};

} // namespace kz::test
