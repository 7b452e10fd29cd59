package com.fernwick.test;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** What the stand-ins were asked to do, for the native tests to read back. */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final List<WeakReference<Object>> handedOut = new ArrayList<>();
    private static boolean throwNext = false;

    private Recorder() {}

    /** Records one call ("Class.method argument"); throws once when asked to. */
    public static synchronized void record(String call) {
        calls.add(call);
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("stand-in asked to throw after " + call);
        }
    }

    /** The calls so far, one a line, and forgets them. */
    public static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Makes the next recorded call throw after recording. */
    public static synchronized void throwOnNextCall() {
        throwNext = true;
    }

    /** Remembers an object handed to native code, weakly, and returns it. */
    public static synchronized <T> T track(T object) {
        handedOut.add(new WeakReference<>(object));
        return object;
    }

    /**
     * How many tracked objects survive full collections: a native side that
     * keeps a local reference keeps its object alive. Forgets them all.
     */
    public static synchronized int stillReachable() {
        for (int i = 0; i < 5 && alive() > 0; ++i) System.gc();
        int n = alive();
        handedOut.clear();
        return n;
    }

    private static int alive() {
        int n = 0;
        for (WeakReference<Object> ref : handedOut)
            if (ref.get() != null) ++n;
        return n;
    }
}
