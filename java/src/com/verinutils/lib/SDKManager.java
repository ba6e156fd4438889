package com.verinutils.lib;

import java.util.Locale;
import java.util.UUID;

/**
 * Device and app queries and a few app actions. Desktop stand-in: network from {@link DesktopScript}, language and
 * country from DesktopScript or else the JVM locale, version 1 / "1.0", a device id stable for the user account.
 */
public final class SDKManager {
    private static final String CLASS = "SDKManager";

    private SDKManager() {}

    public static boolean getNetworkState() {
        DesktopScript.record(CLASS, "getNetworkState");
        return DesktopScript.isNetworkAvailable();
    }

    public static boolean isAutoSyncTime() {
        DesktopScript.record(CLASS, "isAutoSyncTime");
        return true;
    }

    public static int getVersionCode() {
        DesktopScript.record(CLASS, "getVersionCode");
        return 1;
    }

    public static String getVersionName() {
        DesktopScript.record(CLASS, "getVersionName");
        return "1.0";
    }

    public static String getSystemLanguage() {
        DesktopScript.record(CLASS, "getSystemLanguage");
        String language = DesktopScript.language();
        return language.isEmpty() ? Locale.getDefault().getLanguage() : language;
    }

    public static String getCountry() {
        DesktopScript.record(CLASS, "getCountry");
        String country = DesktopScript.country();
        return country.isEmpty() ? Locale.getDefault().getCountry() : country;
    }

    public static String getDeviceID() {
        DesktopScript.record(CLASS, "getDeviceID");
        String seed = System.getProperty("user.name", "") + "@" + System.getProperty("user.home", "");
        return "desktop-" + UUID.nameUUIDFromBytes(seed.getBytes(java.nio.charset.StandardCharsets.UTF_8));
    }

    public static void removeSplash() {
        DesktopScript.record(CLASS, "removeSplash");
    }

    public static void goAppStore() {
        DesktopScript.record(CLASS, "goAppStore");
    }

    public static void goAppStore(String page) {
        DesktopScript.record(CLASS, "goAppStore", page);
    }

    public static void setClipboardText(String text) {
        DesktopScript.record(CLASS, "setClipboardText", text);
    }

    public static void showLog(String text) {
        DesktopScript.record(CLASS, "showLog", text);
        System.err.println("SDKManager: " + text);
    }
}
