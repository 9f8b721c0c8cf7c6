/*
 * Connects a scene server to a canvas peer that lives in Java. The constructor makes the peer,
 * gives it a handle to the proxy, and installs a sender that passes commands to it. Later requests
 * go to the peer through members that are looked up on first use, and most turn a missing class or
 * member into a warning. The destructor takes the handle back before it hides the peer. Without a
 * peer the calls do nothing or answer with constants.
 */
#include "server/java/JavaProxy.h"

#include "java/JavaSceneServerPeerOwner.h"
#include "java/jdraw/JdrawFontFactory.h"
#include "server/OsgSceneServerProxy.h"
#include "server/java/JavaCommandSender.h"
#include "server/java/JavaImage.h"
#include "server/java/JavaMember.h"
#include "services/Reports.h"
#include "services/System.h"

namespace kz::openscenegraph {
namespace {

using namespace gui_objects::scene_server;

constexpr ScreenInfo screenWithoutPeer{1024, 768, screenResolutionWithoutJava};
constexpr ViewportSize viewportWithoutPeer{560, 420};

/// Null when its constructor throws.
jdraw::JObject createPeer() try {
    // Only an exception thrown by Java is handled here. A missing class or constructor passes
    // through and ends the construction of the proxy.
    return createJavaObject(javaPeerClassName, "()V", {});
} catch (const javlink::JavaException& failure) {
    failure.invoke();
    tqPrintf("Couldn't create JavaSceneServerPeer\n");
    return nullptr;
}

/// For a destructor. What is missing is ignored, and what Java throws is reported.
void callWhileDying(const auto& call) noexcept {
    // Anything that neither clause catches would end the program, as the function is noexcept.
    try {
        call();
    } catch (const fl::except::IInternalException&) {
        return;
    } catch (const std::exception& failure) {
        services::reportError(failure);
    }
}

// The proxy has two bases, so its address can differ from that of its host interface. The handle
// is therefore cast to that interface before it becomes a number.
class JavaOsgSceneServerProxy final : public OsgSceneServerProxy, public JavaSceneServerPeerOwner {
public:
    JavaOsgSceneServerProxy() : peer_(isJavaReachable() ? createPeer() : nullptr) {
        getOsgServer().setFontFactory(&jdraw::JdrawFontFactory::getInstance());
        if (!peer_)
            return;
        // The handle goes first: if its method is missing, the exception skips the next line, and
        // no commands go to a peer that does not know its proxy.
        const auto connect = [this] {
            setHandle_.call(peer_, {getHandle()});
            getOsgServer().setCommandSender(JavaCommandSender(peer_.get()));
        };
        reportingAbsence(connect, " to set server proxy");
    }

    ~JavaOsgSceneServerProxy() override {
        // Java stops calling the proxy before this returns, and destroys the commands that it still holds.
        callWhileDying([this] { setHandle_.call(peer_, {javlink::toHandle(nullptr)}); });
        // Guarded separately, so that a failure to clear the handle does not keep the peer from
        // being hidden.
        callWhileDying([this] { hide_.call(peer_); });
    }

    javlink::Object* getPeer() override { return peer_.get(); }

    void setRenderMode(RenderMode mode) override {
        // Java is told only whether the mode is OpenGL; the other modes all arrive as false.
        reportingAbsence([&] { setUseJogl_.call(peer_, {mode == RenderMode::OpenGL}); });
    }

    void setRenderingHint(RenderingHints hint, bool on) override {
        reportingAbsence([&] { setRenderingHint_.call(peer_, {static_cast<int>(hint), on}); });
    }

    void causeExpose() override {
        reportingAbsence([&] { causeExpose_.call(peer_); });
    }

    void setEnterExitEnabled(bool on) override {
        reportingAbsence([&] { enterExitEnabled_.set(peer_, on); });
    }

    std::unique_ptr<gui_objects::CData> paintImage(int width, int height, bool paint) override {
        // Null when no painting is asked for or there is no peer. Painting is not wrapped in
        // reportingAbsence, so a missing Java member reaches the caller as an exception.
        return paint && peer_ ? paintJavaImage(getOsgServer(), width, height) : nullptr;
    }

    ScreenInfo getScreenInfo() override {
        if (!peer_)
            return screenWithoutPeer;
        ScreenInfo info;
        // The first failed look-up leaves the block, so the values after it are not asked for.
        reportingAbsence([&] {
            info.width = askJavaPeerClass("getDefaultScreenWidth");
            info.height = askJavaPeerClass("getDefaultScreenHeight");
            info.resolution = getJavaDefaultScreenResolution();
        });
        return info;
    }

    ViewportSize getViewportSize() override {
        if (!peer_)
            return viewportWithoutPeer;
        ViewportSize size;
        reportingAbsence([&] {
            size.width = getViewportWidth_.call<int>(peer_);
            size.height = getViewportHeight_.call<int>(peer_);
        });
        return size;
    }

private:
    void requestTextLogicalBounds() override {
        // Made at the first request and reused. Without a peer it stays null, and the call below
        // does nothing.
        if (peer_ && !textBoundsHandler_)
            textBoundsHandler_ =
                createJavaObject("com.orvanta.kz.jdraw.TextBoundsRequestHandler", "(J)V", {getHandle()});
        requestTextBounds_.call(textBoundsHandler_);
    }

    /// Java knows the proxy by its host interface.
    std::int64_t getHandle() const { return javlink::toHandle(static_cast<const SceneServerProxy*>(this)); }

    /// A missing class or member ends the calls with a warning.
    void reportingAbsence(const auto& calls, const std::string& purpose = "") try {
        // A failed look-up is not remembered by the member, so each later call tries again and
        // warns again.
        calls();
    } catch (const ClassNotFoundException&) {
        reportPeerError(false, "KORVAX:KZ2:PeerClassNotFound",
                        "Couldn't find class of server peer" + purpose);
    } catch (const MethodNotFoundException&) {
        reportPeerError(false, "KORVAX:KZ2:PeerMethodNotFound",
                        "Couldn't find method on server peer" + purpose);
    }

    jdraw::JObject peer_;
    // The name and JNI signature of each member must match the Java class. A mismatch shows only
    // when that member is first used.
    JavaMember setHandle_{"setSceneServerProxyHandle", "(J)V"};
    JavaMember causeExpose_{"causeExpose", "()V"};
    JavaMember hide_{"hide", "()V"};
    // A boolean field, not a method: it is written directly with set.
    JavaMember enterExitEnabled_{"fEnterExitEnabled", "Z"};
    JavaMember setUseJogl_{"setUseJogl", "(Z)V"};
    JavaMember setRenderingHint_{"setRenderingHint", "(IZ)V"};
    JavaMember getViewportWidth_{"getViewportWidth", "()I"};
    JavaMember getViewportHeight_{"getViewportHeight", "()I"};

    jdraw::JObject textBoundsHandler_;
    JavaMember requestTextBounds_{"getTextLogicalBoundsRequest", "()V"};
};

} // namespace

std::unique_ptr<SceneServerProxy> createJavaSceneServerProxy() {
    return std::make_unique<JavaOsgSceneServerProxy>();
}

} // namespace kz::openscenegraph
