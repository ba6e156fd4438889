package com.verinutils.lib.ads;

import com.verinutils.lib.DesktopScript;
import com.verinutils.lib.PlatformBridge;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The ad networks. Desktop stand-in: every load ends, on the service thread, in one "onAdsReady" or one
 * "onAdsLoadError" report through {@link PlatformBridge} (no-fill mark 1 after {@link DesktopScript#nextAdNotFilled()},
 * 0 after {@link DesktopScript#nextAdLoadFails()} or without a network); every shown ad ends in one "onAdsClosed"
 * with its clone key, "1" for a rewarded video watched to its end and "0" otherwise, preceded by "onAdsClicked" after
 * {@link DesktopScript#nextAdClicked()}. Thread-safe.
 */
public final class AdsGroupController {
    private static final String CLASS = "AdsGroupController";
    private static final int TYPE_VIDEO = 1;
    private static final Set<String> readyPlacements = ConcurrentHashMap.newKeySet();

    private AdsGroupController() {}

    /** Starts the native ads system (tables, network set-up, first loads) on the calling thread. */
    public static native void initNative();

    /** Starts the native ads system on a new Java thread, as the app does once at launch. */
    public static void startAdsSystem() {
        DesktopScript.record(CLASS, "startAdsSystem");
        Thread starter = new Thread(AdsGroupController::initNative, "ads-init");
        starter.setDaemon(true);
        starter.start();
    }

    public static void doAdsInit(int platform, int type, String appID) {
        DesktopScript.record(CLASS, "doAdsInit", platform, type, appID);
    }

    public static void loadAds(int platform, int type, String placementID) {
        DesktopScript.record(CLASS, "loadAds", platform, type, placementID);
        final int noFillMark;
        if (DesktopScript.take(DesktopScript.Next.AD_NOT_FILLED)) {
            noFillMark = 1;
        } else if (DesktopScript.take(DesktopScript.Next.AD_LOAD_FAILS) || !DesktopScript.isNetworkAvailable()) {
            noFillMark = 0;
        } else {
            noFillMark = -1;
        }
        DesktopScript.answerLater("loadAds", () -> {
            if (noFillMark < 0) {
                readyPlacements.add(placementID);
                PlatformBridge.callNativeVoid("onAdsReady", 0, placementID);
            } else {
                readyPlacements.remove(placementID);
                PlatformBridge.callNativeVoid("onAdsLoadError", noFillMark, placementID);
            }
        });
    }

    public static boolean isAdsReady(int platform, int type, String placementID) {
        DesktopScript.record(CLASS, "isAdsReady", platform, type, placementID);
        return readyPlacements.contains(placementID);
    }

    public static void showAds(int platform, int type, int cloneKey, String placementID) {
        DesktopScript.record(CLASS, "showAds", platform, type, cloneKey, placementID);
        boolean wasReady = readyPlacements.remove(placementID);
        boolean clicked = DesktopScript.take(DesktopScript.Next.AD_CLICKED);
        boolean denied = DesktopScript.take(DesktopScript.Next.AD_REWARD_DENIED);
        String rewarded = wasReady && type == TYPE_VIDEO && !denied ? "1" : "0";
        DesktopScript.answerLater("showAds", () -> {
            if (clicked && wasReady) PlatformBridge.callNativeVoid("onAdsClicked", cloneKey, "");
            PlatformBridge.callNativeVoid("onAdsClosed", cloneKey, rewarded);
        });
    }

    public static void doAdsClose(int platform, int type, String placementID) {
        DesktopScript.record(CLASS, "doAdsClose", platform, type, placementID);
    }

    public static void destroyAds(int platform, int type, String placementID) {
        DesktopScript.record(CLASS, "destroyAds", platform, type, placementID);
        readyPlacements.remove(placementID);
    }

    /** Forgets every filled placement of this run (DesktopScript.reset). */
    public static void resetAds() {
        readyPlacements.clear();
    }

    public static void setAdsMuted(boolean mute) {
        DesktopScript.record(CLASS, "setAdsMuted", mute);
    }
}
