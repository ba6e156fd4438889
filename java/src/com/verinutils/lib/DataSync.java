package com.verinutils.lib;

import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.TreeMap;

/**
 * Cloud save. Desktop stand-in: an in-memory cloud for the player "desktop-player" and any other player ids. Every
 * request is answered once, on the service thread, through its export with its request id: reads with a version and
 * the data (version -1 and "" on failure), writes, pushes and deletes with a success flag. Requests fail without a
 * network or before login; {@link DesktopScript#nextSyncRequestDropped()} leaves the next one unanswered.
 * Request lists are delivered as "value = {-key={json}, -key={json}}" ("value = {}" when empty).
 */
public final class DataSync {
    private static final String CLASS = "DataSync";
    static final String PLAYER_ID = "desktop-player";
    static final String PLATFORM_ID = "desktop-platform-player";

    private static final Object lock = new Object();
    private static boolean loggedIn;                                  // guarded by lock
    private static final Map<String, Long> versions = new HashMap<>(); // player id -> saved version; guarded by lock
    private static final Map<String, String> blobs = new HashMap<>();  // player id -> saved data; guarded by lock
    // player id -> list number -> record key (without the leading '-') -> record JSON; guarded by lock
    private static final Map<String, Map<Integer, LinkedHashMap<String, String>>> requestLists = new HashMap<>();
    private static int nextRecordKey = 1;                             // guarded by lock

    private DataSync() {}

    public static native void onWriteUserDataFinished(int requestId, boolean success);

    public static native void onReadUserDataFinished(int requestId, long version, String data);

    public static native void saveDataSyncIdToPlatformId(String dataSyncId, String platformId);

    public static native void onLoginStatusChange(boolean loggedIn);

    public static native String readDataSyncIdToPlatformId(String dataSyncId);

    /** For {@link DesktopScript#reset()}: logged out, every save and request list forgotten. */
    static void resetCloud() {
        synchronized (lock) {
            loggedIn = false;
            versions.clear();
            blobs.clear();
            requestLists.clear();
            nextRecordKey = 1;
        }
    }

    public static void login() {
        DesktopScript.record(CLASS, "login");
        boolean success = DesktopScript.isNetworkAvailable();
        synchronized (lock) { loggedIn = success; }
        DesktopScript.answerLater("login", () -> {
            if (success) saveDataSyncIdToPlatformId(PLAYER_ID, PLATFORM_ID);
            onLoginStatusChange(success);
        });
    }

    public static void logout() {
        DesktopScript.record(CLASS, "logout");
        synchronized (lock) { loggedIn = false; }
        DesktopScript.answerLater("logout", () -> onLoginStatusChange(false));
    }

    public static void writeUserData(int requestId, long version, String data) {
        DesktopScript.record(CLASS, "writeUserData", requestId, version, data);
        boolean success = available();
        if (success) {
            synchronized (lock) {
                versions.put(PLAYER_ID, version);
                blobs.put(PLAYER_ID, data == null ? "" : data);
            }
        }
        answerWrite("writeUserData", requestId, success);
    }

    public static void readUserData(int requestId) {
        DesktopScript.record(CLASS, "readUserData", requestId);
        answerRead("readUserData", requestId, PLAYER_ID, true);
    }

    public static void readUserDataVersion(int requestId) {
        DesktopScript.record(CLASS, "readUserDataVersion", requestId);
        answerRead("readUserDataVersion", requestId, PLAYER_ID, false);
    }

    public static void readOtherUserData(int requestId, String otherUserId) {
        DesktopScript.record(CLASS, "readOtherUserData", requestId, otherUserId);
        answerRead("readOtherUserData", requestId, otherUserId, true);
    }

    public static void pushOtherUserRequest(int requestId, String otherUserId, int type, String json) {
        DesktopScript.record(CLASS, "pushOtherUserRequest", requestId, otherUserId, type, json);
        boolean success = available();
        if (success) {
            synchronized (lock) {
                listOf(otherUserId, type).put("r" + nextRecordKey++, json == null ? "" : json);
            }
        }
        answerWrite("pushOtherUserRequest", requestId, success);
    }

    public static void deleteUserRequest(int requestId, int listNumber, String recordKey) {
        DesktopScript.record(CLASS, "deleteUserRequest", requestId, listNumber, recordKey);
        boolean success = available();
        if (success) {
            String key = recordKey != null && recordKey.startsWith("-") ? recordKey.substring(1) : recordKey;
            synchronized (lock) { listOf(PLAYER_ID, listNumber).remove(key); }
        }
        answerWrite("deleteUserRequest", requestId, success);
    }

    public static void clearAndReadUserRequest(int requestId, int listNumber) {
        DesktopScript.record(CLASS, "clearAndReadUserRequest", requestId, listNumber);
        if (DesktopScript.take(DesktopScript.Next.SYNC_REQUEST_DROPPED)) return;
        if (!available()) {
            DesktopScript.answerLater("clearAndReadUserRequest", () -> onReadUserDataFinished(requestId, -1, ""));
            return;
        }
        StringBuilder text = new StringBuilder("value = {");
        synchronized (lock) {
            LinkedHashMap<String, String> records = listOf(PLAYER_ID, listNumber);
            String separator = "";
            for (Map.Entry<String, String> record : records.entrySet()) {
                text.append(separator).append('-').append(record.getKey()).append('=').append(record.getValue());
                separator = ", ";
            }
            records.clear();
        }
        String answer = text.append('}').toString();
        DesktopScript.answerLater("clearAndReadUserRequest", () -> onReadUserDataFinished(requestId, 0, answer));
    }

    public static void cancelPlatformWrite() {
        DesktopScript.record(CLASS, "cancelPlatformWrite");
    }

    private static boolean available() {
        synchronized (lock) { return loggedIn && DesktopScript.isNetworkAvailable(); }
    }

    private static LinkedHashMap<String, String> listOf(String playerId, int listNumber) {
        return requestLists.computeIfAbsent(playerId, id -> new TreeMap<>())
                .computeIfAbsent(listNumber, number -> new LinkedHashMap<>());
    }

    private static void answerWrite(String what, int requestId, boolean success) {
        if (DesktopScript.take(DesktopScript.Next.SYNC_REQUEST_DROPPED)) return;
        DesktopScript.answerLater(what, () -> onWriteUserDataFinished(requestId, success));
    }

    private static void answerRead(String what, int requestId, String playerId, boolean withData) {
        if (DesktopScript.take(DesktopScript.Next.SYNC_REQUEST_DROPPED)) return;
        long version = -1;
        String data = "";
        if (available()) {
            synchronized (lock) {
                version = versions.getOrDefault(playerId, 0L);
                data = withData ? blobs.getOrDefault(playerId, "") : "";
            }
        }
        long answeredVersion = version;
        String answeredData = data;
        DesktopScript.answerLater(what, () -> onReadUserDataFinished(requestId, answeredVersion, answeredData));
    }
}
