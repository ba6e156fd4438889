package com.verinutils.lib.tracker;

import com.verinutils.lib.DesktopScript;

/** Analytics. Desktop stand-in: every event is recorded (see {@link DesktopScript#takeCalls()}) and goes nowhere. */
public final class EventTracker {
    private static final String CLASS = "EventTracker";

    private EventTracker() {}

    public static void trackEvent(String name) {
        DesktopScript.record(CLASS, "trackEvent", name);
    }

    public static void trackEvent(String name, String value) {
        DesktopScript.record(CLASS, "trackEvent", name, value);
    }

    public static void trackEvent(String name, String text1, String text2) {
        DesktopScript.record(CLASS, "trackEvent", name, text1, text2);
    }

    public static void trackEvent(String name, String key1, String value1, String key2, String value2) {
        DesktopScript.record(CLASS, "trackEvent", name, key1, value1, key2, value2);
    }

    public static void trackSumValue(String name, double value) {
        DesktopScript.record(CLASS, "trackSumValue", name, value);
    }

    public static void trackPurchase(double amount, double price) {
        DesktopScript.record(CLASS, "trackPurchase", amount, price);
    }

    public static void trackPurchase(String name, int count, double amount, double price) {
        DesktopScript.record(CLASS, "trackPurchase", name, count, amount, price);
    }

    public static void trackPlayerLevel(int level) {
        DesktopScript.record(CLASS, "trackPlayerLevel", level);
    }

    public static void trackLimitStageStart(String stage) {
        DesktopScript.record(CLASS, "trackLimitStageStart", stage);
    }

    public static void trackLimitStageSuccess(String stage) {
        DesktopScript.record(CLASS, "trackLimitStageSuccess", stage);
    }

    public static void trackLimitStageFailed(String stage) {
        DesktopScript.record(CLASS, "trackLimitStageFailed", stage);
    }

    public static void trackLimitUseItems(String name, int count, double value) {
        DesktopScript.record(CLASS, "trackLimitUseItems", name, count, value);
    }

    public static void trackLimitBuyItems(String name, int count, double value) {
        DesktopScript.record(CLASS, "trackLimitBuyItems", name, count, value);
    }

    public static void trackLimitGetItems(String name, int count, double value) {
        DesktopScript.record(CLASS, "trackLimitGetItems", name, count, value);
    }

    public static void trackLimitGetCoins(double coins) {
        DesktopScript.record(CLASS, "trackLimitGetCoins", coins);
    }

    public static void sendReportImmediately() {
        DesktopScript.record(CLASS, "sendReportImmediately");
    }
}
