package com.verinutils.lib;

/**
 * The platform game service: leaderboards and achievements. Desktop stand-in: every upload is answered once, on the
 * service thread, through its export with the same id (and score); it fails without a network or when
 * {@link DesktopScript#nextUploadFails()} was armed, and gets no answer at all after
 * {@link DesktopScript#nextUploadDropped()}.
 */
public final class GameService {
    private static final String CLASS = "GameService";

    private GameService() {}

    public static native void onPlatformUploadScoreFinished(String id, long score, boolean success);

    public static native void onPlatformUploadAchievementFinished(String id, boolean success);

    public static void uploadScore(String id, long score) {
        DesktopScript.record(CLASS, "uploadScore", id, score);
        boolean success = uploadSucceeds();
        if (DesktopScript.take(DesktopScript.Next.UPLOAD_DROPPED)) return;
        DesktopScript.answerLater("uploadScore", () -> onPlatformUploadScoreFinished(id, score, success));
    }

    public static void unlockAchievement(String id) {
        DesktopScript.record(CLASS, "unlockAchievement", id);
        boolean success = uploadSucceeds();
        if (DesktopScript.take(DesktopScript.Next.UPLOAD_DROPPED)) return;
        DesktopScript.answerLater("unlockAchievement", () -> onPlatformUploadAchievementFinished(id, success));
    }

    public static void showLeaderboard(String id) {
        DesktopScript.record(CLASS, "showLeaderboard", id);
    }

    public static void showAllLeaderboards() {
        DesktopScript.record(CLASS, "showAllLeaderboards");
    }

    public static void showAchievements() {
        DesktopScript.record(CLASS, "showAchievements");
    }

    private static boolean uploadSucceeds() {
        boolean fails = DesktopScript.take(DesktopScript.Next.UPLOAD_FAILS);
        return !fails && DesktopScript.isNetworkAvailable();
    }
}
