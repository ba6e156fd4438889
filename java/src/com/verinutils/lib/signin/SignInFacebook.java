package com.verinutils.lib.signin;

import com.verinutils.lib.DesktopScript;
import java.io.File;
import java.util.UUID;

/**
 * Facebook sign-in and sharing. Desktop stand-in: a sign-in succeeds, on the service thread, with a fresh random
 * token unless there is no network or {@link DesktopScript#nextSignInFails()} was armed; the signed-in user is
 * {@link #DEFAULT_USER_GRAPH} (a user id of digits, as the social network's are) unless
 * {@link DesktopScript#setSignInUserGraph(String)} names another; a share succeeds when signed in and the image file
 * exists. Each request gets one answer. Thread-safe.
 */
public final class SignInFacebook {
    private static final String CLASS = "SignInFacebook";
    /** The signed-in user's answer to {@link #reloadUserGraph()}: id, a tab, name, a tab, first name. */
    public static final String DEFAULT_USER_GRAPH = "100000000000001\tDesktop Player\tDesktop";
    private static volatile boolean signedIn;

    private SignInFacebook() {}

    public static native void onLoginResult(boolean success, String token);

    public static native void onShareResult(boolean success);

    /** For {@link DesktopScript#reset()}: signed out. */
    public static void resetSignIn() { signedIn = false; }

    public static void login() {
        DesktopScript.record(CLASS, "login");
        boolean success = !DesktopScript.take(DesktopScript.Next.SIGN_IN_FAILS) && DesktopScript.isNetworkAvailable();
        if (success) signedIn = true;
        String token = success ? UUID.randomUUID().toString() : "";
        DesktopScript.answerLater("login", () -> onLoginResult(success, token));
    }

    public static void logout() {
        DesktopScript.record(CLASS, "logout");
        signedIn = false;
    }

    public static boolean isLogin() {
        DesktopScript.record(CLASS, "isLogin");
        return signedIn;
    }

    /** The signed-in user as id, a tab, name, a tab, first name; "" when nobody is signed in. */
    public static String reloadUserGraph() {
        DesktopScript.record(CLASS, "reloadUserGraph");
        return signedIn ? DesktopScript.signInUserGraph() : "";
    }

    public static void shareImage(String path) {
        DesktopScript.record(CLASS, "shareImage", path);
        boolean success = signedIn && path != null && new File(path).isFile();
        DesktopScript.answerLater("shareImage", () -> onShareResult(success));
    }
}
