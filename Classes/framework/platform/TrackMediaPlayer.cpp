#include "framework/platform/TrackMediaPlayer.h"

#include "engine/jni/java_env.h"
#include "engine/jni/static_call.h"

namespace {

constexpr const char* kClass = "com/verinutils/lib/TrackMediaPlayer";

}  // namespace

int TrackMediaPlayer::preloadEffect(int track, const std::string& path) {
  // The bridge answers 0 when no call was made; 0 is also a valid sound id, so a missing VM must read as failure.
  if (brio::jni::javaVM() == nullptr) return -1;
  return brio::jni::callStaticInt(kClass, "preloadEffect", "(ILjava/lang/String;)I", track, path);
}

int TrackMediaPlayer::playEffect(int track, int soundId) {
  return brio::jni::callStaticInt(kClass, "playEffect", "(II)I", track, soundId);
}

void TrackMediaPlayer::stopTrack(int track) { brio::jni::callStaticVoid(kClass, "stopTrack", "(I)V", track); }
