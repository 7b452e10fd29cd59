package com.kivora.Whiskerby;

import com.fernwick.test.Recorder;

/**
 * An older main activity: some methods are missing, others have other
 * signatures than the native side asks for. Only getAd matches, and the
 * banner methods to call on what it returns do not.
 */
public class Whiskerby {
    public static void mainScreenTrue() { Recorder.record("Whiskerby.mainScreenTrue"); }
    public static Object mainScreenFalse() { Recorder.record("Whiskerby.mainScreenFalse"); return null; }
    public Whiskerby showMore() { Recorder.record("Whiskerby.showMore"); return this; }
    public static void call_multilang(int code) { Recorder.record("Whiskerby.call_multilang"); }
    public static int showAdColonyVideoAd() { Recorder.record("Whiskerby.showAdColonyVideoAd"); return 0; }

    public static Whiskerby getAd() {
        Recorder.record("Whiskerby.getAd");
        return Recorder.track(new Whiskerby());
    }
    public void adshow(int times) { Recorder.record("Whiskerby.adshow"); }
}
