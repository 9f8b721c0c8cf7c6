package com.orvanta.kz.peer;

import java.awt.Graphics2D;

/** The calls back into a scene server's proxy, given by its address. They report their own failures. */
public final class NativeProxy {
    static {
        System.loadLibrary("vantor_host");
    }

    private NativeProxy() {}

    /** Destroys the command afterwards. */
    static native void executeCommand(long proxy, int clientId, long command);

    static native void destroyCommand(long command);

    static native void resize(long proxy, int width, int height);

    static native void paint(long proxy, Graphics2D graphics, int width, int height);

    /** The id of the scene node at a pixel counted from the lower left, or 0. */
    static native long hitTest(long proxy, int x, int y);

    static native void notifyCrossing(long proxy, long sceneNode, boolean entered);

    /** Reports what the job throws to the user. */
    static native void runReporting(long proxy, CommandTarget.Job job);

    /** Host's thread. Returns once the rendering thread has computed them, or never will. */
    public static native void computeTextBounds(long proxy);
}
