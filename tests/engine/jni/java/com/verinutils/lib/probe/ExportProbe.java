package com.verinutils.lib.probe;

import com.verinutils.lib.DataSync;
import com.verinutils.lib.GameService;
import com.verinutils.lib.PlatformBridge;
import com.verinutils.lib.ads.AdsGroupController;
import com.verinutils.lib.purchase.PurchaseManager;
import com.verinutils.lib.signin.SignInFacebook;

/** Calls every native export of the service layer from Java with fixed arguments, for the JVM tests. */
public final class ExportProbe {
    /** Text with 2-, 3- and 4-byte UTF-8 characters (e-acute, a CJK character, an emoji). */
    public static final String TEXT = "Gr\u00fc\u00dfe \u4e2d \ud83d\ude00!";

    private ExportProbe() {}

    /** Calls each export once, in a fixed order; answers the results of the exports that return a value, '|'-joined. */
    public static String callEveryExport() {
        AdsGroupController.initNative();
        StringBuilder results = new StringBuilder();
        results.append(PlatformBridge.getNativeInt("int-name", 7, TEXT)).append('|');
        results.append(PlatformBridge.getNativeBool("bool-name", -1, TEXT)).append('|');
        results.append(PlatformBridge.getNativeString("string-name", 3, TEXT)).append('|');
        PlatformBridge.callNativeVoid("void-name", Integer.MIN_VALUE, TEXT);
        PurchaseManager.onPlatformPayResult(42, true, false, TEXT);
        PurchaseManager.responseOfPlatformNotConsumedPurchaseInfos(-3, "[{\"productId\":\"gem_\ud83d\udc8e\"}]");
        GameService.onPlatformUploadScoreFinished("board \u2713", Long.MAX_VALUE, true);
        GameService.onPlatformUploadAchievementFinished("achievement", false);
        DataSync.onWriteUserDataFinished(5, true);
        DataSync.onReadUserDataFinished(6, Long.MIN_VALUE, TEXT);
        DataSync.saveDataSyncIdToPlatformId("sync \ud83d\ude00", "platform \u00e9");
        DataSync.onLoginStatusChange(true);
        results.append(DataSync.readDataSyncIdToPlatformId(TEXT));
        SignInFacebook.onLoginResult(true, "token \ud83d\ude00");
        SignInFacebook.onShareResult(false);
        return results.toString();
    }

    /** Calls the string exports with null texts. */
    public static String callWithNullTexts() {
        PlatformBridge.callNativeVoid(null, 1, null);
        return PlatformBridge.getNativeString(null, 2, null);
    }
}
