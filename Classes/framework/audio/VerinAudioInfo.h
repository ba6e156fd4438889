// One entry of the audio table: what a sound name plays and where.
#pragma once

#include <string>

struct VerinAudioInfo {
  // The "type" of an effect; every other value is music.
  static constexpr int kTypeEffect = 2;
  // The "track" of the engine's own effect player; other values name a Java sound track.
  static constexpr int kEngineTrack = 0;
  // Limit key: no once-per-frame limit / at most one play per frame of this effect. Other negative keys name a
  // group of effects of which one plays per frame.
  static constexpr int kNoLimit = 0;
  static constexpr int kLimitSelf = -1;

  std::string name;
  // "audio/<res>.mp3"; empty when the entry plays nothing.
  std::string path;
  int type = 0;
  int track = kEngineTrack;
  bool loop = false;
  int limitKey = kNoLimit;
  // Id of the preloaded Java track sound; below 0 until preloaded or when loading failed (0 is a valid id).
  int soundId = -1;
  // A track play may be dropped when the audio lock stays busy.
  bool allowMiss = false;

  bool isMusic() const { return type != kTypeEffect; }
  // The stored key of a table "limitFlag": a positive group g becomes -(g + 1); 0, -1 and other negatives stay.
  static int limitKeyOf(int limitFlag) { return limitFlag > 0 ? -(limitFlag + 1) : limitFlag; }
};
