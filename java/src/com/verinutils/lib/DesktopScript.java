package com.verinutils.lib;

import java.util.ArrayDeque;
import java.util.EnumSet;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ThreadFactory;
import java.util.concurrent.TimeUnit;

/**
 * Control of the desktop stand-ins for the phone's services, for the desktop host and for tests.
 *
 * <p>Each stand-in records every call it receives as one line "Class.method(arg,arg)" (see {@link #takeCalls()}) and
 * answers asynchronously on the one daemon thread "desktop-services", after {@link #setAnswerDelayMillis(int)}, as the
 * services on a phone answer on their own threads. The "next..." switches change the next answer of their kind only.
 * All members are thread-safe.
 */
public final class DesktopScript {
    private static final Object lock = new Object();
    private static final ArrayDeque<String> calls = new ArrayDeque<>();  // guarded by lock
    private static final int MAX_RECORDED_CALLS = 10000;

    private static volatile boolean networkAvailable = true;
    private static volatile String language = "";
    private static volatile String country = "";
    private static volatile int answerDelayMillis = 100;
    private static volatile String signInUserGraph = com.verinutils.lib.signin.SignInFacebook.DEFAULT_USER_GRAPH;

    /** One-shot switches: each changes the next answer of its kind, then clears itself. */
    public enum Next {
        AD_NOT_FILLED, AD_LOAD_FAILS, AD_CLICKED, AD_REWARD_DENIED, PAYMENT_FAILS, PAYMENT_NETWORK_FAILS,
        PAYMENT_INTERRUPTED, RECEIPT_FORGED, UPLOAD_FAILS, UPLOAD_DROPPED, SIGN_IN_FAILS, SYNC_REQUEST_DROPPED
    }

    private static final EnumSet<Next> armed = EnumSet.noneOf(Next.class);  // guarded by lock
    private static Integer notConsumedQueryCode;                             // guarded by lock

    private static final ScheduledExecutorService answers =
            Executors.newSingleThreadScheduledExecutor(new ThreadFactory() {
                @Override
                public Thread newThread(Runnable task) {
                    Thread thread = new Thread(task, "desktop-services");
                    thread.setDaemon(true);
                    return thread;
                }
            });

    private DesktopScript() {}

    /**
     * Restores every setting and switch to its default, forgets the recorded calls, the filled ad placements, the
     * store's purchases and the cloud's saves, and signs out of the cloud and of Facebook.
     */
    public static void reset() {
        synchronized (lock) {
            calls.clear();
            armed.clear();
            notConsumedQueryCode = null;
        }
        com.verinutils.lib.ads.AdsGroupController.resetAds();
        com.verinutils.lib.purchase.PurchaseManager.resetStore();
        DataSync.resetCloud();
        com.verinutils.lib.signin.SignInFacebook.resetSignIn();
        networkAvailable = true;
        language = "";
        country = "";
        answerDelayMillis = 100;
        signInUserGraph = com.verinutils.lib.signin.SignInFacebook.DEFAULT_USER_GRAPH;
    }

    public static void setNetworkAvailable(boolean available) { networkAvailable = available; }
    public static boolean isNetworkAvailable() { return networkAvailable; }

    /** The language code answered by SDKManager; "" answers the JVM locale's. */
    public static void setLanguage(String code) { language = code == null ? "" : code; }
    public static String language() { return language; }

    /** The country code answered by SDKManager; "" answers the JVM locale's. */
    public static void setCountry(String code) { country = code == null ? "" : code; }
    public static String country() { return country; }

    /** What the Facebook sign-in answers for the signed-in user (id TAB name TAB first name); null: the default. */
    public static void setSignInUserGraph(String graph) {
        signInUserGraph = graph == null ? com.verinutils.lib.signin.SignInFacebook.DEFAULT_USER_GRAPH : graph;
    }
    public static String signInUserGraph() { return signInUserGraph; }

    /** Delay of every asynchronous answer, in milliseconds (0 answers as soon as the service thread is free). */
    public static void setAnswerDelayMillis(int millis) { answerDelayMillis = Math.max(0, millis); }

    /** The next ad load fails for lack of an ad (load error with the no-fill mark). */
    public static void nextAdNotFilled() { arm(Next.AD_NOT_FILLED); }
    /** The next ad load fails without the no-fill mark. */
    public static void nextAdLoadFails() { arm(Next.AD_LOAD_FAILS); }
    /** The next shown ad is clicked before it closes. */
    public static void nextAdClicked() { arm(Next.AD_CLICKED); }
    /** The next shown video is closed before its end: closed without the reward. */
    public static void nextAdRewardDenied() { arm(Next.AD_REWARD_DENIED); }
    /** The next payment is declined by the store. */
    public static void nextPaymentFails() { arm(Next.PAYMENT_FAILS); }
    /** The next payment fails for want of a connection to the store (failure with the network flag). */
    public static void nextPaymentNetworkFails() { arm(Next.PAYMENT_NETWORK_FAILS); }
    /** The store charges the next payment but its answer never reaches the app (the app was closed meanwhile). */
    public static void nextPaymentInterrupted() { arm(Next.PAYMENT_INTERRUPTED); }
    /** The next payment comes back with a receipt the store did not sign: it fails verification. */
    public static void nextReceiptForged() { arm(Next.RECEIPT_FORGED); }
    /** The next not-consumed query answers this code (1 or 2 are the store's failures) and an empty list. */
    public static void nextNotConsumedQueryCode(int code) { synchronized (lock) { notConsumedQueryCode = code; } }
    /** The next score or achievement upload fails. */
    public static void nextUploadFails() { arm(Next.UPLOAD_FAILS); }
    /** The next score or achievement upload gets no answer at all. */
    public static void nextUploadDropped() { arm(Next.UPLOAD_DROPPED); }
    /** The next Facebook sign-in fails. */
    public static void nextSignInFails() { arm(Next.SIGN_IN_FAILS); }
    /** The next cloud-save request gets no answer at all (so its time-out fires). */
    public static void nextSyncRequestDropped() { arm(Next.SYNC_REQUEST_DROPPED); }

    /** Every call recorded since the last take, one line each, oldest first; forgets them. */
    public static String takeCalls() {
        synchronized (lock) {
            String text = String.join("\n", calls);
            calls.clear();
            return text;
        }
    }

    /** For the stand-ins: records one call. */
    public static void record(String className, String method, Object... args) {
        StringBuilder line = new StringBuilder(className).append('.').append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(',');
            line.append(args[i]);
        }
        line.append(')');
        synchronized (lock) {
            if (calls.size() >= MAX_RECORDED_CALLS) calls.removeFirst();
            calls.addLast(line.toString());
        }
    }

    /** Runs the answer on the service thread after the answer delay; a failing answer is reported, not thrown. */
    public static void answerLater(String what, Runnable answer) {
        answers.schedule(() -> {
            try {
                answer.run();
            } catch (Throwable error) {
                System.err.println("DesktopScript: answer of " + what + " failed: " + error);
            }
        }, answerDelayMillis, TimeUnit.MILLISECONDS);
    }

    /** Arms a one-shot switch. */
    public static void arm(Next which) { synchronized (lock) { armed.add(which); } }

    /** For the stand-ins: whether the switch was armed; clears it. */
    public static boolean take(Next which) { synchronized (lock) { return armed.remove(which); } }

    /** For the stand-ins: the armed not-consumed query code, or null; clears it. */
    public static Integer takeNotConsumedQueryCode() {
        synchronized (lock) {
            Integer code = notConsumedQueryCode;
            notConsumedQueryCode = null;
            return code;
        }
    }
}
