package com.verinutils.lib.probe;

import com.verinutils.lib.PlatformBridge;
import java.util.concurrent.atomic.AtomicReference;

/** Calls of the named native callbacks from a Java thread of their own, as the app's services make them. */
public final class BridgeProbe {
    private BridgeProbe() {}

    /** PlatformBridge.getNativeString on a new Java thread; its answer. */
    public static String stringOnNewThread(String name, int arg, String text) throws InterruptedException {
        AtomicReference<String> answer = new AtomicReference<>("");
        runOnNewThread(() -> answer.set(PlatformBridge.getNativeString(name, arg, text)));
        return answer.get();
    }

    /** PlatformBridge.getNativeBool on a new Java thread; its answer. */
    public static boolean boolOnNewThread(String name, int arg, String text) throws InterruptedException {
        AtomicReference<Boolean> answer = new AtomicReference<>(false);
        runOnNewThread(() -> answer.set(PlatformBridge.getNativeBool(name, arg, text)));
        return answer.get();
    }

    /** PlatformBridge.callNativeVoid on a new Java thread; returns when it has. */
    public static void voidOnNewThread(String name, int arg, String text) throws InterruptedException {
        runOnNewThread(() -> PlatformBridge.callNativeVoid(name, arg, text));
    }

    private static void runOnNewThread(Runnable call) throws InterruptedException {
        Thread thread = new Thread(call, "bridge-probe");
        thread.start();
        thread.join();
    }
}
