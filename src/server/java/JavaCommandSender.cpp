/*
 * Passes commands to a static Java method as raw handles, along with the target, client and
 * urgency. The class and method are looked up at the first send and kept.
 */
#include "server/java/JavaCommandSender.h"

#include "scene/JavaLookup.h"

#include <tuple>

namespace kz::openscenegraph {

std::unique_ptr<CommandSender> JavaCommandSender::clone() const {
    return std::make_unique<JavaCommandSender>(target_);
}

void JavaCommandSender::send(int clientId, std::unique_ptr<Command>& command, bool urgent) {
    if (!GetJNIEnvR())
        return;
    // The method is stored last, so when either look-up throws, the next send tries both again.
    if (!createAndInvoke_) {
        runnableClass_ = require(xrjFindClass("com.orvanta.kz.peer.CommandRunnable"));
        createAndInvoke_ = require(xrjGetStaticMethod(runnableClass_.get(), "createAndInvoke",
                                                      "(Lcom/orvanta/kz/peer/CommandTarget;IJZ)V"));
    }
    xrjCall(runnableClass_.get(), createAndInvoke_,
            {target_, clientId, javlink::toHandle(command.get()), urgent});
    // Java owns it now, and may have destroyed it already.
    std::ignore = command.release();
}

} // namespace kz::openscenegraph
