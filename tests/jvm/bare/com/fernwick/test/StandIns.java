package com.fernwick.test;

/** Which set of stand-ins is on the class path. */
public final class StandIns {
    public static final String KIND = "bare";
}
