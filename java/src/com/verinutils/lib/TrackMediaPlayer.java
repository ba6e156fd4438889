package com.verinutils.lib;

import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Short sound effects on numbered tracks. Desktop stand-in: no audio; a preload of a non-empty path answers a new id
 * (0, 1, ...), a play of a known id answers a positive stream id, anything else -1. Thread-safe.
 */
public final class TrackMediaPlayer {
    private static final String CLASS = "TrackMediaPlayer";
    private static final AtomicInteger nextSoundId = new AtomicInteger();
    private static final AtomicInteger nextStreamId = new AtomicInteger(1);
    private static final ConcurrentHashMap<Integer, String> sounds = new ConcurrentHashMap<>();

    private TrackMediaPlayer() {}

    public static int preloadEffect(int track, String path) {
        DesktopScript.record(CLASS, "preloadEffect", track, path);
        if (path == null || path.isEmpty()) return -1;
        int id = nextSoundId.getAndIncrement();
        sounds.put(id, path);
        return id;
    }

    public static int playEffect(int track, int soundId) {
        DesktopScript.record(CLASS, "playEffect", track, soundId);
        return sounds.containsKey(soundId) ? nextStreamId.getAndIncrement() : -1;
    }

    public static void stopTrack(int track) {
        DesktopScript.record(CLASS, "stopTrack", track);
    }
}
