#pragma once

#include "gui_objects/Cookie.h"
#include "kzcore/Registry.h"
#include "services/EventPump.h"

namespace osg {
class Node;
}
namespace gui_objects::font {
class Font;
}

namespace kz {

class Event;
class SceneServerBackEnd;

/// A node of the renderer's scene, which the host passes on without looking into it.
using SceneNodeDummy = ::osg::Node;

/// What the commands of one client run against, on the rendering thread.
class CommandExecutionContext {
public:
    using Cookie = gui_objects::Cookie;

    virtual ~CommandExecutionContext() = default;

    virtual void registerNode(Cookie cookie, SceneNodeDummy* node) = 0;
    virtual void registerGroup(Cookie cookie, SceneNodeDummy* top, SceneNodeDummy* attach) = 0;
    virtual void unregisterNode(Cookie cookie) = 0;
    /// The node of a leaf peer, or the top node of a group peer.
    virtual SceneNodeDummy* findNode(Cookie cookie) = 0;
    /// The attach node of a group peer; null for a leaf peer.
    virtual SceneNodeDummy* findGroup(Cookie cookie) = 0;

    virtual void registerFont(Cookie cookie, std::shared_ptr<gui_objects::font::Font> font) = 0;
    virtual void unregisterFont(Cookie cookie) = 0;
    virtual std::shared_ptr<gui_objects::font::Font> findFont(Cookie cookie) = 0;

    virtual SceneServerBackEnd* getServer() = 0;
    virtual void sendEventToClient(std::unique_ptr<Event> event) = 0;
    virtual int getClientId() = 0;
    virtual void tick() = 0;
    /// The seconds since the last `tick`.
    virtual double tock() = 0;
    virtual void setDebugLogEnabled(const std::string& channel, bool on, const std::string& fileName) = 0;
};

/// Tells the host's thread that a command is over: executed, failed or dropped. The news travels through the
/// event queue behind whatever the command sent, so an answer that has not come by then never will.
class CommandReceipt {
public:
    bool isSettled() const { return *settled_; }

private:
    friend class Command;
    std::shared_ptr<bool> settled_ = std::make_shared<bool>(false);
};

/// A request of a client to its server. Built on the host's thread, executed once on the rendering thread.
class Command {
public:
    Command();
    virtual ~Command();

    virtual void execute(CommandExecutionContext* context) = 0;
    /// Runs instead of `execute` for a command that does not require a context.
    virtual void executeOnServer(SceneServerBackEnd*) {}
    virtual void serialize(std::ostream& out) const = 0;
    virtual bool requiresContext() const { return true; }

    /// Ask once, before sending the command.
    CommandReceipt requestReceipt();

private:
    services::system_events::Envelope settlement_;
};

class CommandRegistry : public Registry<Command> {
public:
    static CommandRegistry& getInstance();
    void registerCommand(int id, Factory factory) { factories_[id] = factory; }
};

/// Carries commands from the host's thread to the rendering thread of one canvas.
class CommandSender {
public:
    virtual ~CommandSender() = default;
    virtual std::unique_ptr<CommandSender> clone() const = 0;
    /// A command that cannot be sent stays with the caller. `urgent` says that the host will wait for it.
    virtual void send(int clientId, std::unique_ptr<Command>& command, bool urgent) = 0;
};

} // namespace kz
