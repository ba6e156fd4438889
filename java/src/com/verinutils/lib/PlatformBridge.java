package com.verinutils.lib;

/**
 * Named native callbacks: the Java layer asks the native side a question, or notifies it, by a callback name with an
 * int and a text. A name the native side has not registered answers 0, false or "" (or does nothing).
 * Callable from any thread; the native function runs on the calling thread.
 */
public final class PlatformBridge {
    private PlatformBridge() {}

    public static native int getNativeInt(String name, int arg, String text);

    public static native boolean getNativeBool(String name, int arg, String text);

    public static native String getNativeString(String name, int arg, String text);

    public static native void callNativeVoid(String name, int arg, String text);
}
