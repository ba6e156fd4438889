package com.verinutils.lib.probe;

/** Native methods whose JNI names need escaping or the overloaded (long) form; one has no native function. */
public final class NativeNames {
    private NativeNames() {}

    public static native int with_underscore();

    public static native int overloaded(int value);

    public static native int overloaded(String value);

    public static native void nothingHere();
}
