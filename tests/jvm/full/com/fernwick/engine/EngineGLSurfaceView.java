package com.fernwick.engine;

import com.fernwick.test.Recorder;

/** Stand-in for the engine's GL surface view. */
public class EngineGLSurfaceView {
    public static void multitouchon(String unused) { Recorder.record("EngineGLSurfaceView.multitouchon " + unused); }
    public static void multitouchoff(String unused) { Recorder.record("EngineGLSurfaceView.multitouchoff " + unused); }
}
