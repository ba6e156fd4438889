package com.verinutils.lib.purchase;

import com.verinutils.lib.DesktopScript;
import java.util.LinkedHashSet;
import java.util.Set;

/**
 * The store. Desktop stand-in: every platformPay gets exactly one onPlatformPayResult with its index, on the service
 * thread: paid (true, false); restored (true, true) for a non-consumable good bought before in this run; declined
 * (false, false) after {@link DesktopScript#nextPaymentFails()}; a network failure (false, true) without a network or
 * after {@link DesktopScript#nextPaymentNetworkFails()}. Non-consumable goods bought stay owned and are listed by the
 * not-consumed query as a JSON array of {"productId": id}. Thread-safe.
 */
public final class PurchaseManager {
    private static final String CLASS = "PurchaseManager";
    private static final Set<String> owned = new LinkedHashSet<>();  // guarded by itself

    private PurchaseManager() {}

    public static native void onPlatformPayResult(int index, boolean success, boolean flag, String message);

    public static native void responseOfPlatformNotConsumedPurchaseInfos(int code, String list);

    public static void platformPay(int index, String itemID, boolean canConsume) {
        DesktopScript.record(CLASS, "platformPay", index, itemID, canConsume);
        boolean declined = DesktopScript.take(DesktopScript.Next.PAYMENT_FAILS);
        boolean unreachable = DesktopScript.take(DesktopScript.Next.PAYMENT_NETWORK_FAILS)
                || !DesktopScript.isNetworkAvailable();
        final boolean success;
        final boolean flag;
        final String message;
        if (unreachable) {
            success = false;
            flag = true;
            message = "Desktop store unreachable";
        } else if (declined) {
            success = false;
            flag = false;
            message = "Desktop payment declined";
        } else {
            boolean ownedBefore;
            synchronized (owned) { ownedBefore = !canConsume && !owned.add(itemID); }
            success = true;
            flag = ownedBefore;
            message = (ownedBefore ? "Desktop purchase restored: " : "Desktop purchase: ") + itemID;
        }
        DesktopScript.answerLater("platformPay", () -> onPlatformPayResult(index, success, flag, message));
    }

    public static void requestPlatformNotConsumedPurchaseInfos() {
        DesktopScript.record(CLASS, "requestPlatformNotConsumedPurchaseInfos");
        Integer scripted = DesktopScript.takeNotConsumedQueryCode();
        if (scripted != null || !DesktopScript.isNetworkAvailable()) {
            int code = scripted != null ? scripted : 2;
            DesktopScript.answerLater("requestPlatformNotConsumedPurchaseInfos",
                    () -> responseOfPlatformNotConsumedPurchaseInfos(code, ""));
            return;
        }
        StringBuilder list = new StringBuilder("[");
        synchronized (owned) {
            for (String id : owned) {
                if (list.length() > 1) list.append(',');
                list.append("{\"productId\":\"").append(jsonEscaped(id)).append("\"}");
            }
        }
        String answer = list.append(']').toString();
        DesktopScript.answerLater("requestPlatformNotConsumedPurchaseInfos",
                () -> responseOfPlatformNotConsumedPurchaseInfos(0, answer));
    }

    private static String jsonEscaped(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c < 0x20) {
                out.append(String.format("\\u%04x", (int) c));
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }
}
