package com.orvanta.kz.peer;

import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.Map;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.atomic.AtomicBoolean;

/** The Java side of a canvas: its rendering thread, and the frames painted there with Java 2D. */
public final class JavaSceneServerPeer implements CommandTarget {
    private static final long NO_PROXY = 0;
    private static final long NO_NODE = 0;
    private static final Job LAST_JOB = proxy -> {};

    /** Set by the proxy. */
    private volatile boolean fEnterExitEnabled;
    private volatile boolean fUseJogl;
    private volatile boolean fHidden;
    private volatile int fWidth = 560;
    private volatile int fHeight = 420;
    private final Map<Integer, Boolean> fHints = new ConcurrentHashMap<>();

    private volatile long fProxy = NO_PROXY;
    private Thread fThread;
    private final BlockingQueue<Job> fJobs = new LinkedBlockingQueue<>();
    private final AtomicBoolean fExposePending = new AtomicBoolean();

    /** These two belong to the rendering thread. */
    private BufferedImage fFrame;
    private long fNodeUnderPointer = NO_NODE;

    // A headless machine has no screen to ask, so it assumes a common one.

    public static int getDefaultScreenWidth() {
        return 1920;
    }

    public static int getDefaultScreenHeight() {
        return 1080;
    }

    public static int getDefaultScreenResolution() {
        return 96;
    }

    /**
     * Host's thread. An address starts the rendering thread. 0 ends it: the job in hand is waited for, and
     * the queued ones, like all that are posted later, are dropped.
     */
    public void setSceneServerProxyHandle(long proxy) throws InterruptedException {
        stopThread();
        if (proxy == NO_PROXY) {
            return;
        }
        fThread = new Thread(this::runJobs, "Java canvas");
        fThread.setDaemon(true);
        fThread.start();
        fProxy = proxy;
    }

    @Override
    public synchronized void post(Job job) {
        if (fProxy == NO_PROXY) {
            job.drop();
        } else {
            fJobs.add(job);
        }
    }

    /** Asks for a frame. Requests that pile up get one between them. */
    public void causeExpose() {
        if (!fExposePending.getAndSet(true)) {
            post(proxy -> {
                fExposePending.set(false);
                paint(proxy);
            });
        }
    }

    /** No frame is painted afterwards. */
    public void hide() {
        fHidden = true;
    }

    /** A negative size is ignored. */
    public void setSize(int width, int height) {
        if (width < 0 || height < 0) {
            return;
        }
        post(proxy -> {
            fWidth = width;
            fHeight = height;
            NativeProxy.resize(proxy, width, height);
            paint(proxy);
        });
    }

    public int getViewportWidth() {
        return fWidth;
    }

    public int getViewportHeight() {
        return fHeight;
    }

    /** In pixels from the lower left. */
    public void movePointer(int x, int y) {
        post(proxy -> {
            long node = fEnterExitEnabled ? NativeProxy.hitTest(proxy, x, y) : NO_NODE;
            if (node == fNodeUnderPointer) {
                return;
            }
            if (fEnterExitEnabled && fNodeUnderPointer != NO_NODE) {
                NativeProxy.notifyCrossing(proxy, fNodeUnderPointer, false);
            }
            if (node != NO_NODE) {
                NativeProxy.notifyCrossing(proxy, node, true);
            }
            fNodeUnderPointer = node;
        });
    }

    /** Only recorded: this peer always paints with Java 2D. */
    public void setUseJogl(boolean on) {
        fUseJogl = on;
    }

    public boolean getUseJogl() {
        return fUseJogl;
    }

    /** Only recorded: the painter takes its hints from the server. */
    public void setRenderingHint(int hint, boolean on) {
        fHints.put(hint, on);
    }

    public boolean getRenderingHint(int hint) {
        return fHints.getOrDefault(hint, false);
    }

    private void paint(long proxy) {
        if (fHidden || fWidth == 0 || fHeight == 0) {
            return;
        }
        if (fFrame == null || fFrame.getWidth() != fWidth || fFrame.getHeight() != fHeight) {
            fFrame = new BufferedImage(fWidth, fHeight, BufferedImage.TYPE_INT_RGB);
        }
        Graphics2D graphics = fFrame.createGraphics();
        NativeProxy.paint(proxy, graphics, fWidth, fHeight);
        graphics.dispose();
    }

    private void runJobs() {
        for (Job job = takeJob(); job != LAST_JOB; job = takeJob()) {
            long proxy = fProxy;
            if (proxy == NO_PROXY) {
                job.drop();
            } else {
                NativeProxy.runReporting(proxy, job);
            }
        }
    }

    private Job takeJob() {
        while (true) {
            try {
                return fJobs.take();
            } catch (InterruptedException ignored) {
                // Only the last job ends the thread, or the host would wait for those behind for ever.
            }
        }
    }

    private void stopThread() throws InterruptedException {
        if (fThread == null) {
            return;
        }
        synchronized (this) {
            fProxy = NO_PROXY;
            fJobs.add(LAST_JOB);
        }
        fThread.join();
        fThread = null;
    }
}
