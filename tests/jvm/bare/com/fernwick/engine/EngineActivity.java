package com.fernwick.engine;

import com.fernwick.test.Recorder;

/** An engine activity without the methods the game calls. */
public class EngineActivity {
    public static void showInterstitialAd(String where) { Recorder.record("EngineActivity.showInterstitialAd"); }
}
