package com.fernwick.engine;

import com.fernwick.test.Recorder;

/** Stand-in for the engine's activity. */
public class EngineActivity {
    public static void showInterstitialAd() { Recorder.record("EngineActivity.showInterstitialAd"); }
    public static void openMoreApps() { Recorder.record("EngineActivity.openMoreApps"); }
}
