package com.orvanta.kz.peer;

/** Stands in for the host's classes, and lacks nearly all of them. */
public final class JavaSceneServerPeer {
    public JavaSceneServerPeer() {
        if (Boolean.getBoolean("peer.fails")) {
            throw new IllegalStateException("no peer today");
        }
    }

    public static int getDefaultScreenWidth() {
        return 7;
    }

    public void setSceneServerProxyHandle(long proxy) {}
}
