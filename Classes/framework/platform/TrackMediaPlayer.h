// Short sound effects played by the Java layer on numbered tracks (static methods of the Java class
// "com/verinutils/lib/TrackMediaPlayer"). Each call is looked up at the time of the call and runs on the calling
// thread; any thread may call (the audio service plays from its own threads, which the JNI bridge attaches).
#pragma once

#include <string>

class TrackMediaPlayer {
 public:
  // Loads the sound at path for the track: the sound id, or -1 when loading failed (also without a Java VM).
  static int preloadEffect(int track, const std::string& path);
  // Plays a loaded sound on the track; the Java answer (callers do not read it).
  static int playEffect(int track, int soundId);
  // Stops what the track plays.
  static void stopTrack(int track);
};
