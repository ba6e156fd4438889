package com.verinutils.lib.probe;

/** Thread questions for the JVM tests. */
public final class ThreadProbe {
    private ThreadProbe() {}

    /** The id of the calling thread as Java sees it. */
    public static long currentThreadId() {
        return Thread.currentThread().getId();
    }

    /** Whether a live thread with that id exists. */
    public static boolean isThreadAlive(long id) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getId() == id) return true;
        }
        return false;
    }
}
