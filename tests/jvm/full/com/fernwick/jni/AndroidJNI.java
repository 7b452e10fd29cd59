package com.fernwick.jni;

/** The bridge class whose natives the game exports. */
public class AndroidJNI {
    public static native void ScaleMyView(String value);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();

    /**
     * Calls one native from a fresh Java thread, as the advertising SDK's
     * callbacks arrive, and waits for it to finish.
     */
    public static void callFromNewThread(String method, String value) throws InterruptedException {
        Thread caller = new Thread(() -> {
            switch (method) {
                case "ScaleMyView": ScaleMyView(value); break;
                case "isAdColonyAdAvailable": isAdColonyAdAvailable(); break;
                case "AdColonyVideoShown": AdColonyVideoShown(); break;
                default: throw new IllegalArgumentException(method);
            }
        }, "ad-callbacks");
        caller.start();
        caller.join();
    }
}
