package com.verinutils.lib.purchase;

import com.verinutils.lib.DesktopScript;
import java.nio.charset.StandardCharsets;
import java.security.GeneralSecurityException;
import java.security.MessageDigest;
import java.security.SecureRandom;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.Set;
import javax.crypto.Mac;
import javax.crypto.spec.SecretKeySpec;

/**
 * The store. Desktop stand-in: every platformPay gets exactly one onPlatformPayResult with its index, on the service
 * thread, unless {@link DesktopScript#nextPaymentInterrupted()} was armed (the store charges, the app never hears of
 * it): paid (true, false); restored (true, true) for a non-consumable good bought before, or for a consumable good
 * whose earlier order was charged but never delivered; declined (false, false) after
 * {@link DesktopScript#nextPaymentFails()}, or when the receipt does not verify
 * ({@link DesktopScript#nextReceiptForged()}); a network failure (false, true) without a network or after
 * {@link DesktopScript#nextPaymentNetworkFails()}.
 *
 * <p>Each order the store charges carries a receipt signed with a key made for this run; the receipt is verified
 * before success is reported, and an order is delivered at most once, so an undelivered consumable order is credited
 * by exactly one later payment of its product and is consumed by it. The not-consumed query lists, as a JSON array of
 * {"productId": id}, the non-consumable goods owned and the consumable orders charged and not delivered.
 * Thread-safe: the store's state is guarded by {@code lock}.
 */
public final class PurchaseManager {
    private static final String CLASS = "PurchaseManager";
    private static final String MAC = "HmacSHA256";

    private static final Object lock = new Object();
    private static final Map<String, Order> ownedOrders = new LinkedHashMap<>();    // guarded by lock, by product id
    private static final Map<String, Order> undelivered = new LinkedHashMap<>();    // guarded by lock, by product id
    private static final Set<Long> delivered = new HashSet<>();                     // guarded by lock, order ids
    private static long lastOrderId;                                                // guarded by lock
    private static final byte[] signingKey = newSigningKey();

    private PurchaseManager() {}

    public static native void onPlatformPayResult(int index, boolean success, boolean flag, String message);

    public static native void responseOfPlatformNotConsumedPurchaseInfos(int code, String list);

    /** One order the store has charged: its id, product and the store's signed receipt. */
    private static final class Order {
        final long id;
        final String itemID;
        final boolean canConsume;
        final byte[] receipt;

        Order(long id, String itemID, boolean canConsume, byte[] receipt) {
            this.id = id;
            this.itemID = itemID;
            this.canConsume = canConsume;
            this.receipt = receipt;
        }
    }

    /** The outcome of one payment as the result export carries it. */
    private static final class Answer {
        final boolean success;
        final boolean flag;
        final String message;

        Answer(boolean success, boolean flag, String message) {
            this.success = success;
            this.flag = flag;
            this.message = message;
        }
    }

    public static void platformPay(int index, String itemID, boolean canConsume) {
        DesktopScript.record(CLASS, "platformPay", index, itemID, canConsume);
        boolean declined = DesktopScript.take(DesktopScript.Next.PAYMENT_FAILS);
        boolean unreachable = DesktopScript.take(DesktopScript.Next.PAYMENT_NETWORK_FAILS)
                || !DesktopScript.isNetworkAvailable();
        boolean forged = DesktopScript.take(DesktopScript.Next.RECEIPT_FORGED);
        boolean interrupted = DesktopScript.take(DesktopScript.Next.PAYMENT_INTERRUPTED);
        final Answer answer;
        if (unreachable) {
            answer = new Answer(false, true, "Desktop store unreachable");
        } else if (declined) {
            answer = new Answer(false, false, "Desktop payment declined");
        } else if (interrupted) {
            chargeWithoutDelivery(itemID, canConsume);
            return;  // the app went away before the store could answer
        } else {
            answer = charge(itemID, canConsume, forged);
        }
        DesktopScript.answerLater("platformPay",
                () -> onPlatformPayResult(index, answer.success, answer.flag, answer.message));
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
        String answer = notConsumedList();
        DesktopScript.answerLater("requestPlatformNotConsumedPurchaseInfos",
                () -> responseOfPlatformNotConsumedPurchaseInfos(0, answer));
    }

    /** Forgets every purchase and order of this run (DesktopScript.reset). */
    public static void resetStore() {
        synchronized (lock) {
            ownedOrders.clear();
            undelivered.clear();
            delivered.clear();
        }
    }

    // Charges the product, or takes its earlier order: an undelivered order of a consumable, the order of a
    // non-consumable owned. The receipt is verified before success; a consumable order is delivered once and then
    // consumed. A forged receipt was not issued by the store: nothing is charged.
    private static Answer charge(String itemID, boolean canConsume, boolean forged) {
        synchronized (lock) {
            if (forged) return verify(new Order(0, itemID, canConsume, forgedReceipt(itemID)), false);
            Order earlier = canConsume ? undelivered.get(itemID) : ownedOrders.get(itemID);
            Order order = earlier != null ? earlier : newOrder(itemID, canConsume);
            return verify(order, earlier != null);
        }
    }

    // The store charges, but the order never reaches the app: a consumable order stays undelivered.
    private static void chargeWithoutDelivery(String itemID, boolean canConsume) {
        synchronized (lock) {
            boolean charged = canConsume ? undelivered.containsKey(itemID) : ownedOrders.containsKey(itemID);
            if (!charged) newOrder(itemID, canConsume);
        }
    }

    // Guarded by lock (the caller holds it).
    private static Order newOrder(String itemID, boolean canConsume) {
        long id = ++lastOrderId;
        Order order = new Order(id, itemID, canConsume, sign(id + "|" + itemID, signingKey));
        if (canConsume) undelivered.put(itemID, order);
        else ownedOrders.put(itemID, order);
        return order;
    }

    // Guarded by lock (the caller holds it). Success only for a receipt signed by the store whose consumable
    // order was not delivered before; a delivered consumable order is consumed.
    private static Answer verify(Order order, boolean restored) {
        boolean signed = MessageDigest.isEqual(order.receipt, sign(order.id + "|" + order.itemID, signingKey));
        if (!signed) return new Answer(false, false, "Desktop receipt not verified: " + order.itemID);
        if (order.canConsume) {
            if (!delivered.add(order.id)) {
                return new Answer(false, false, "Desktop order delivered before: " + order.itemID);
            }
            undelivered.remove(order.itemID);
        }
        String text = restored ? "Desktop purchase restored: " : "Desktop purchase: ";
        return new Answer(true, restored, text + order.itemID);
    }

    private static byte[] forgedReceipt(String itemID) {
        byte[] otherKey = newSigningKey();
        return sign("0|" + itemID, otherKey);
    }

    private static String notConsumedList() {
        StringBuilder list = new StringBuilder("[");
        synchronized (lock) {
            Set<String> ids = new LinkedHashSet<>(ownedOrders.keySet());
            ids.addAll(undelivered.keySet());
            for (String id : ids) {
                if (list.length() > 1) list.append(',');
                list.append("{\"productId\":\"").append(jsonEscaped(id)).append("\"}");
            }
        }
        return list.append(']').toString();
    }

    private static byte[] newSigningKey() {
        byte[] key = new byte[32];
        new SecureRandom().nextBytes(key);
        return key;
    }

    private static byte[] sign(String text, byte[] key) {
        try {
            Mac mac = Mac.getInstance(MAC);
            mac.init(new SecretKeySpec(key, MAC));
            return mac.doFinal(text.getBytes(StandardCharsets.UTF_8));
        } catch (GeneralSecurityException error) {
            throw new IllegalStateException("no " + MAC + " in this VM", error);
        }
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
