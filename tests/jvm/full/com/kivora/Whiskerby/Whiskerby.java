package com.kivora.Whiskerby;

import com.fernwick.test.Recorder;

/** Stand-in for the app's main activity: records every call. */
public class Whiskerby {
    /** While set, getAd hands back null (no banner object yet). */
    public static boolean adMissing = false;

    private static Whiskerby handOut(String method) {
        Recorder.record("Whiskerby." + method);
        return Recorder.track(new Whiskerby());
    }

    public static Whiskerby mainScreenTrue() { return handOut("mainScreenTrue"); }
    public static Whiskerby mainScreenFalse() { return handOut("mainScreenFalse"); }
    public static Whiskerby showMore() { return handOut("showMore"); }
    public static Whiskerby hideMore() { return handOut("hideMore"); }
    public static Whiskerby getInstance() { return handOut("getInstance"); }

    public static Whiskerby getAd() {
        if (adMissing) {
            Recorder.record("Whiskerby.getAd");
            return null;
        }
        return handOut("getAd");
    }

    public void adshow() { Recorder.record("Whiskerby.adshow"); }
    public void adhide() { Recorder.record("Whiskerby.adhide"); }

    public static void call_multilang(String code) {
        Recorder.track(code);
        Recorder.record("Whiskerby.call_multilang " + code);
    }

    public static void showAdColonyVideoAd() { Recorder.record("Whiskerby.showAdColonyVideoAd"); }
}
