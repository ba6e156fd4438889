// Scene-graph node that shows one animated skeleton: it owns a Skeleton and an AnimationState, advances them every
// frame from the node's scheduler and draws the region and mesh attachments of active slots as textured quads, cut
// to the clipping attachments' polygons. A slot whose dark colour is not black draws with the two-colour tint
// shader (two_color_tint.h).
//
// The skeleton's origin sits at the node's (0, 0) in node space (y up); the node's position, scale, rotation,
// colour and opacity apply on top. The content size is left to the caller (zero by default); getSkeletonBounds()
// tells where the skeleton draws. Engine thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/render/gl_program_state.h"
#include "engine/render/render_command.h"
#include "engine/render/texture2d.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/clipper.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace brio {

class SkeletonNode : public Node {
 public:
  // Reads baseName + ".json" and baseName + ".atlas" through FileUtils (the atlas' page images are looked up
  // beside the atlas file; a page marked "pma" holds colours already multiplied by alpha and is taken as it is).
  // `scale` multiplies every length (1 = natural size). Null (logged with the file name and the reason) when a file is
  // missing or malformed. Loaded data is shared by nodes made from the same files and scale while any of them lives.
  // Autoreleased.
  static SkeletonNode* createWithFile(const std::string& baseName, float scale = 1.f);
  static SkeletonNode* createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.f);
  // A node over data already read; `pageTextures` gives one texture per atlas page (entries may be null: those
  // pages draw nothing). Autoreleased; null for null data.
  static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data,
                                      const std::vector<Texture2D*>& pageTextures = {});

  SkeletonNode();
  ~SkeletonNode() override;
  // Two-phase creation for subclasses: each initWith* runs init() (virtual) first and returns false on failure.
  bool init() override;
  bool initWithFile(const std::string& baseName, float scale);
  bool initWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale);
  bool initWithData(std::shared_ptr<const SkeletonData> data, const std::vector<Texture2D*>& pageTextures);

  // Track operations; see animation_state.h for the timing rules and the callbacks' order.
  std::shared_ptr<TrackEntry> setAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
  // Crossfade seconds between two animations; false (logged) when a name is unknown.
  bool setMix(const std::string& from, const std::string& to, float seconds);
  void setDefaultMix(float seconds);
  void clearTrack(int track = 0);
  void clearTracks();
  // What plays on the track, null when nothing.
  std::shared_ptr<TrackEntry> getCurrent(int track = 0) const;
  // Speed of every track (1 = normal; negative counts as 0).
  void setTimeScale(float scale);
  float getTimeScale() const;

  // Callbacks run on the engine thread, inside the track operations above and inside update(). The node stays
  // alive while they run even when one of them removes it from its parent.
  void setStartListener(AnimationState::EntryListener listener);
  void setCompleteListener(AnimationState::EntryListener listener);
  void setEndListener(AnimationState::EntryListener listener);
  void setEventListener(AnimationState::EventListener listener);

  // False when the data has no skin / slot / attachment of that name.
  bool setSkin(const std::string& skinName);
  bool setAttachment(const std::string& slotName, const std::string& attachmentName);
  // Poses the skeleton from the tracks right away (normally done by update()).
  void refreshPose();

  Skeleton& getSkeleton() { return *m_skeleton; }
  const Skeleton& getSkeleton() const { return *m_skeleton; }
  AnimationState& getState() { return *m_state; }
  const SkeletonData& getSkeletonData() const { return *m_data; }
  // Bounds of what the skeleton draws, in node space; zero when nothing shows.
  Rect getSkeletonBounds() const;
  // Texture of an atlas page, null when the page's image did not load.
  Texture2D* getPageTexture(int page) const;

  // Advances the tracks by dt seconds (scheduled every frame from init) and poses the skeleton.
  void update(float dt) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 private:
  struct Batch {
    int page = -1;
    BlendFunc blend = BlendFunc::kAlphaPremultiplied;
    GLProgramState* state = nullptr;  // null: the standard program
  };

  // Vertex colour of an attachment of tint `tint` in a slot, premultiplied when the page wants it.
  Color4B vertexColor(const Slot& slot, const Color4F& tint, bool premultiplied) const;
  BlendFunc blendFor(BlendMode mode, bool premultiplied) const;
  bool pagePremultiplied(int page) const;
  void drawSlot(Renderer* renderer, const Slot& slot, const float* m);
  // Starts the batch a textured attachment of the slot draws in; false when its page has no texture.
  bool batchFor(Renderer* renderer, const Slot& slot, int page, const Color4F& tint);
  // The slot's two-colour tint state with its dark colour set; null when the dark colour is black.
  GLProgramState* darkStateFor(const Slot& slot, const Color4F& tint, bool premultiplied);
  void addRegion(const Slot& slot, const RegionAttachment& region, const float* m);
  void addMesh(const Slot& slot, const MeshAttachment& mesh, const float* m);
  void addTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Color4B& color, const float* m);
  void addClippedTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Color4B& color,
                          const float* m);
  void startClipping(const Slot& slot, const ClippingAttachment& clip);
  // Flushes the quads gathered so far when the next attachment needs another texture or blend function.
  void switchBatch(Renderer* renderer, const Batch& batch);
  void flush(Renderer* renderer);

  std::shared_ptr<const SkeletonData> m_data;
  std::unique_ptr<Skeleton> m_skeleton;
  std::unique_ptr<AnimationState> m_state;
  std::vector<RefPtr<Texture2D>> m_pageTextures;
  std::vector<RefPtr<GLProgramState>> m_darkStates;  // per slot, made when the slot first draws with a dark colour

  // Per-frame scratch, kept to avoid allocations while drawing.
  QuadCommand m_command;
  std::vector<Quad> m_quads;
  std::vector<float> m_worldVertices;
  Clipper m_clipper;
  std::vector<ClipVertex> m_clipped;
  int m_clipEndSlot = -1;
  Batch m_batch;
  float m_globalZ = 0.f;
};

}  // namespace brio
