package com.orvanta.kz.peer;

/** Where the commands of one scene server are run. */
public interface CommandTarget {
    /** Runs the job on the target's thread, after those posted before. Any thread may post. */
    void post(Job job);

    /** Exactly one of the two methods is called, once. */
    interface Job {
        /** The proxy is the address of the scene server's, which lives at least until this returns. */
        void run(long proxy);

        /** The proxy is gone. */
        default void drop() {}
    }
}
