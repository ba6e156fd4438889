/*
 * Shows an animated skeleton as a scene node: it loads the data and page textures, advances the
 * animations and draws the slots as textured quads. Each update() moves m_state on, applies it to
 * m_skeleton and recomputes the world transforms; draw() then walks the slots in draw order. Quads
 * gather in m_quads under m_batch until the page, blend function or program state changes. A
 * clipping attachment sends the slots after it through m_clipper up to its end slot. The skeleton
 * and the state exist only after initWithData() succeeds, so methods that use them need that
 * first.
 */
#include "engine/skeleton/skeleton_node.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/two_color_tint.h"

namespace brio {

namespace {

const char* kTag = "skeleton";

// Data read from files, shared by the nodes made from the same files and scale while any of them lives.
// Engine thread only.
std::map<std::string, std::weak_ptr<const SkeletonData>>& loadedData() {
  static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
  return cache;
}

// The slash is kept so that a file name can be appended directly: "hero/hero.atlas" gives "hero/",
// and a bare "hero.atlas" gives an empty folder.
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::shared_ptr<const SkeletonData> readData(const std::string& jsonPath, const std::string& atlasPath, float scale) {
  // The scale is part of the key because the reader multiplies it into the coordinates, so data
  // read at one scale cannot serve another.
  const std::string key = jsonPath + "\n" + atlasPath + "\n" + std::to_string(scale);
  auto& cache = loadedData();
  if (auto data = cache[key].lock()) return data;
  const FileUtils& files = FileUtils::getInstance();
  std::string error;
  std::shared_ptr<const Atlas> atlas = Atlas::parse(files.getStringFromFile(atlasPath), &error);
  if (!atlas) {
    log(LogLevel::Error, kTag, "%s: %s", atlasPath.c_str(), error.c_str());
    return nullptr;
  }
  auto data = SkeletonJson::read(files.getStringFromFile(jsonPath), atlas, scale, &error);
  if (!data) {
    log(LogLevel::Error, kTag, "%s: %s", jsonPath.c_str(), error.c_str());
    return nullptr;
  }
  // Drops entries whose data has died, so the map does not keep a key for each skeleton ever
  // loaded. The empty entry that the lookup above makes for a new key counts as expired too, and
  // is set again below.
  for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
  cache[key] = data;
  return data;
}

uint8_t toByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)); }

// Applies a column-major 4x4 matrix to a point with z 0 and keeps x and y; m[12] and m[13] are the
// translation. Skeleton coordinates get the node's transform here, on the CPU.
QuadVertex placed(const float* m, float x, float y, const Color4B& color, float u, float v) {
  QuadVertex vertex;
  vertex.x = m[0] * x + m[4] * y + m[12];
  vertex.y = m[1] * x + m[5] * y + m[13];
  vertex.color = color;
  vertex.u = u;
  vertex.v = v;
  return vertex;
}

}  // namespace

SkeletonNode* SkeletonNode::createWithFile(const std::string& baseName, float scale) {
  return createWithFiles(baseName + ".json", baseName + ".atlas", scale);
}

// A node that fails to load is deleted and null is returned. One that succeeds is autoreleased, so
// the caller has to retain it or add it to a parent to keep it.
SkeletonNode* SkeletonNode::createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  auto* node = new SkeletonNode();
  if (!node->initWithFiles(jsonFile, atlasFile, scale)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

// Entry i of pageTextures serves atlas page i. A null entry is accepted and hides the attachments
// on that page.
SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data,
                                           const std::vector<Texture2D*>& pageTextures) {
  auto* node = new SkeletonNode();
  if (!node->initWithData(std::move(data), pageTextures)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

// Sets up the plain node only; m_skeleton and m_state stay null until initWithData() fills them.
bool SkeletonNode::init() { return Node::init(); }

bool SkeletonNode::initWithFile(const std::string& baseName, float scale) {
  return initWithFiles(baseName + ".json", baseName + ".atlas", scale);
}

bool SkeletonNode::initWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  const FileUtils& files = FileUtils::getInstance();
  for (const std::string* name : {&jsonFile, &atlasFile}) {
    if (!files.isFileExist(*name)) {
      log(LogLevel::Error, kTag, "%s not found", name->c_str());
      return false;
    }
  }
  const std::string jsonPath = files.fullPathForFilename(jsonFile);
  const std::string atlasPath = files.fullPathForFilename(atlasFile);
  std::shared_ptr<const SkeletonData> data = readData(jsonPath, atlasPath, scale);
  if (!data) return false;
  std::vector<Texture2D*> textures;
  // Page names are taken relative to the folder of the atlas, not to that of the JSON.
  const std::string folder = folderOf(atlasPath);
  for (const AtlasPage& page : data->atlas->pages()) {
    TextureCache& cache = TextureCache::getInstance();
    const std::string image = folder + page.name;
    Texture2D* texture = page.premultipliedAlpha ? cache.addPremultipliedImage(image) : cache.addImage(image);
    if (!texture) log(LogLevel::Error, kTag, "%s: page image %s did not load", atlasPath.c_str(), page.name.c_str());
    if (texture && page.magFilter == AtlasFilter::Nearest) texture->setAliasTexParameters();
    // A texture that did not load is pushed as null, because attachments refer to pages by
    // position; leaving it out would shift the later pages onto wrong textures.
    textures.push_back(texture);
  }
  return initWithData(std::move(data), textures);
}

bool SkeletonNode::initWithData(std::shared_ptr<const SkeletonData> data, const std::vector<Texture2D*>& pageTextures) {
  if (!data || !init()) return false;
  m_data = std::move(data);
  m_skeleton = std::make_unique<Skeleton>(m_data);
  m_state = std::make_unique<AnimationState>(std::make_shared<AnimationStateData>(m_data));
  m_pageTextures.assign(pageTextures.begin(), pageTextures.end());
  // One empty place per slot, filled by darkStateFor() when the slot first needs a dark color.
  m_darkStates.assign(m_data->slots.size(), nullptr);
  // Comes last, when the skeleton and the state that update() works on exist.
  scheduleUpdate();
  return true;
}

std::shared_ptr<TrackEntry> SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  // If a listener releases the node during the call, this extra reference keeps the node, and
  // m_state with it, alive until the call returns. The other methods that hold keepAlive do it for
  // the same reason.
  RefPtr<SkeletonNode> keepAlive(this);
  return m_state->setAnimation(track, name, loop);
}

std::shared_ptr<TrackEntry> SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  RefPtr<SkeletonNode> keepAlive(this);
  return m_state->addAnimation(track, name, loop, delay);
}

bool SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
  return m_state->data().setMix(from, to, seconds);
}

void SkeletonNode::setDefaultMix(float seconds) { m_state->data().setDefaultMix(seconds); }

void SkeletonNode::clearTrack(int track) {
  RefPtr<SkeletonNode> keepAlive(this);
  m_state->clearTrack(track);
}

void SkeletonNode::clearTracks() {
  RefPtr<SkeletonNode> keepAlive(this);
  m_state->clearTracks();
}

std::shared_ptr<TrackEntry> SkeletonNode::getCurrent(int track) const { return m_state->getCurrent(track); }
void SkeletonNode::setTimeScale(float scale) { m_state->setTimeScale(scale); }
float SkeletonNode::getTimeScale() const { return m_state->getTimeScale(); }

void SkeletonNode::setStartListener(AnimationState::EntryListener listener) {
  m_state->setStartListener(std::move(listener));
}
void SkeletonNode::setCompleteListener(AnimationState::EntryListener listener) {
  m_state->setCompleteListener(std::move(listener));
}
void SkeletonNode::setEndListener(AnimationState::EntryListener listener) {
  m_state->setEndListener(std::move(listener));
}
void SkeletonNode::setEventListener(AnimationState::EventListener listener) {
  m_state->setEventListener(std::move(listener));
}

bool SkeletonNode::setSkin(const std::string& skinName) {
  const bool found = m_skeleton->setSkin(skinName);
  if (!found) log(LogLevel::Warn, kTag, "skin \"%s\" not found", skinName.c_str());
  return found;
}

bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentName) {
  return m_skeleton->setAttachment(slotName, attachmentName);
}

// World transforms are derived from the pose that apply() writes, so the order matters. Called on
// its own, this brings the pose up to date without advancing time.
void SkeletonNode::refreshPose() {
  m_state->apply(*m_skeleton);
  m_skeleton->updateWorldTransform();
}

Rect SkeletonNode::getSkeletonBounds() const { return m_skeleton->getBounds(); }

// Gives null for a page outside the list, including the -1 that the loader stores for an
// attachment without an atlas image.
Texture2D* SkeletonNode::getPageTexture(int page) const {
  if (page < 0 || page >= static_cast<int>(m_pageTextures.size())) return nullptr;
  return m_pageTextures[page].get();
}

void SkeletonNode::update(float dt) {
  RefPtr<SkeletonNode> keepAlive(this);
  m_state->update(dt);
  refreshPose();
}

// Either the texture's own flag or the atlas page's is enough. Without an atlas the texture alone
// decides.
bool SkeletonNode::pagePremultiplied(int page) const {
  const Texture2D* texture = getPageTexture(page);
  if (texture && texture->hasPremultipliedAlpha()) return true;
  if (!m_data->atlas || page < 0 || page >= static_cast<int>(m_data->atlas->pages().size())) return false;
  return m_data->atlas->pages()[page].premultipliedAlpha;
}

// With premultiplied colors, additive and normal blending must not use GL_SRC_ALPHA as source
// factor, or alpha would be applied twice.
BlendFunc SkeletonNode::blendFor(BlendMode mode, bool premultiplied) const {
  switch (mode) {
    case BlendMode::Additive: return {premultiplied ? GLenum(GL_ONE) : GLenum(GL_SRC_ALPHA), GL_ONE};
    case BlendMode::Multiply: return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case BlendMode::Screen: return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    case BlendMode::Normal: break;
  }
  return premultiplied ? BlendFunc::kAlphaPremultiplied : BlendFunc::kAlphaNonPremultiplied;
}

// Multiplies the colors of node, skeleton, slot and attachment. With node opacity 128 and
// everything else white and opaque, alpha is 128; red stays 255, or becomes 128 for a
// premultiplied page.
Color4B SkeletonNode::vertexColor(const Slot& slot, const Color4F& tint, bool premultiplied) const {
  const Color3B& node = getDisplayedColor();
  const Color4F& whole = m_skeleton->color;
  const float a = getDisplayedOpacity() / 255.f * whole.a * slot.color.a * tint.a;
  float r = node.r / 255.f * whole.r * slot.color.r * tint.r;
  float g = node.g / 255.f * whole.g * slot.color.g * tint.g;
  float b = node.b / 255.f * whole.b * slot.color.b * tint.b;
  if (premultiplied) {
    r *= a;
    g *= a;
    b *= a;
  }
  return Color4B(toByte(r), toByte(g), toByte(b), toByte(a));
}

void SkeletonNode::switchBatch(Renderer* renderer, const Batch& batch) {
  if (batch.page == m_batch.page && batch.blend == m_batch.blend && batch.state == m_batch.state) return;
  // flush() takes page, blend and state from m_batch, so the waiting quads have to go out before
  // the new batch is stored.
  flush(renderer);
  m_batch = batch;
}

void SkeletonNode::flush(Renderer* renderer) {
  if (m_quads.empty()) return;
  const Texture2D* texture = getPageTexture(m_batch.page);
  m_command.init(m_globalZ, texture ? texture->getName() : 0, m_batch.state, m_batch.blend, m_quads.data(),
                 static_cast<int>(m_quads.size()));
  renderer->addCommand(&m_command);
  m_quads.clear();
}

void SkeletonNode::addTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Color4B& color,
                               const float* m) {
  // A quad whose last two corners coincide draws exactly one triangle (bl, br, tl).
  Quad quad;
  quad.bl = placed(m, a.x, a.y, color, a.u, a.v);
  quad.br = placed(m, b.x, b.y, color, b.u, b.v);
  quad.tl = placed(m, c.x, c.y, color, c.u, c.v);
  quad.tr = quad.tl;
  m_quads.push_back(quad);
}

void SkeletonNode::addClippedTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                                      const Color4B& color, const float* m) {
  m_clipped.clear();
  m_clipper.clipTriangle(a, b, c, &m_clipped);
  // The clipper's output is read as a flat list, three vertices per triangle: nine entries make
  // three triangles, and an empty list draws nothing.
  for (size_t i = 0; i + 2 < m_clipped.size(); i += 3)
    addTriangle(m_clipped[i], m_clipped[i + 1], m_clipped[i + 2], color, m);
}

void SkeletonNode::addRegion(const Slot& slot, const RegionAttachment& region, const float* m) {
  const Color4B color = vertexColor(slot, region.color, pagePremultiplied(region.page));
  if (color.a == 0) return;
  float world[8];
  region.computeWorldVertices(slot.bone(), world);
  // Positions and UVs share one corner order, bl, br, tr, tl, with two floats each, so tr sits at
  // 4 and 5 and tl at 6 and 7.
  const auto& uv = region.uvs;
  if (m_clipper.isActive()) {
    const ClipVertex bl{world[0], world[1], uv[0], uv[1]}, br{world[2], world[3], uv[2], uv[3]};
    const ClipVertex tr{world[4], world[5], uv[4], uv[5]}, tl{world[6], world[7], uv[6], uv[7]};
    // The rectangle is cut along the diagonal from br to tl, and both halves keep the same
    // winding.
    addClippedTriangle(bl, br, tl, color, m);
    addClippedTriangle(tl, br, tr, color, m);
    return;
  }
  Quad quad;
  quad.bl = placed(m, world[0], world[1], color, uv[0], uv[1]);
  quad.br = placed(m, world[2], world[3], color, uv[2], uv[3]);
  quad.tr = placed(m, world[4], world[5], color, uv[4], uv[5]);
  quad.tl = placed(m, world[6], world[7], color, uv[6], uv[7]);
  m_quads.push_back(quad);
}

void SkeletonNode::addMesh(const Slot& slot, const MeshAttachment& mesh, const float* m) {
  const Color4B color = vertexColor(slot, mesh.color, pagePremultiplied(mesh.page));
  // The lambda below reads two UV values per vertex, so a mesh with too few is skipped instead of
  // being read past its end.
  if (color.a == 0 || mesh.uvs.size() < 2 * static_cast<size_t>(mesh.vertexCount)) return;
  m_worldVertices.resize(2 * mesh.vertexCount);
  mesh.computeWorldVertices(*m_skeleton, slot, m_worldVertices.data());
  auto vertex = [&](int i) {
    return ClipVertex{m_worldVertices[2 * i], m_worldVertices[2 * i + 1], mesh.uvs[2 * i], mesh.uvs[2 * i + 1]};
  };
  // Testing t + 2 against the size ignores an incomplete last triangle and, unlike size() - 2,
  // cannot wrap around for an empty list.
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const ClipVertex a = vertex(mesh.triangles[t]), b = vertex(mesh.triangles[t + 1]),
                     c = vertex(mesh.triangles[t + 2]);
    if (m_clipper.isActive()) {
      addClippedTriangle(a, b, c, color, m);
    } else {
      addTriangle(a, b, c, color, m);
    }
  }
}

void SkeletonNode::startClipping(const Slot& slot, const ClippingAttachment& clip) {
  if (m_clipper.isActive()) return;  // clips do not nest: the first one holds until its end slot
  m_worldVertices.resize(2 * clip.vertexCount);
  // The clip polygon is in skeleton coordinates, like the vertices that addRegion() and addMesh()
  // pass to the clipper. The node's transform is applied later, in placed().
  clip.computeWorldVertices(*m_skeleton, slot, m_worldVertices.data());
  if (m_clipper.begin(m_worldVertices.data(), clip.vertexCount)) m_clipEndSlot = clip.endSlot;
}

void SkeletonNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  m_globalZ = getGlobalZOrder();
  m_batch = Batch();
  m_quads.clear();
  m_clipper.end();
  const float* m = transform.m;
  for (const int index : m_skeleton->drawOrder()) {
    const Slot& slot = m_skeleton->slots()[index];
    drawSlot(renderer, slot, m);
    // Tested after the slot is drawn, so the end slot itself is still clipped. The test also runs
    // when drawSlot() drew nothing, so an end slot without an attachment still ends the clip.
    if (m_clipper.isActive() && m_clipEndSlot == index) m_clipper.end();
  }
  // Ends a clip whose end slot did not come up after it in the draw order.
  m_clipper.end();
  // No later change of batch would send the last quads.
  flush(renderer);
}

void SkeletonNode::drawSlot(Renderer* renderer, const Slot& slot, const float* m) {
  const Attachment* attachment = slot.attachment;
  // This comes before the type is looked at, so a clipping attachment on an inactive bone starts
  // no clip.
  if (!attachment || !slot.bone().isActive()) return;
  switch (attachment->type()) {
    case AttachmentType::Region: {
      const auto& region = static_cast<const RegionAttachment&>(*attachment);
      if (batchFor(renderer, slot, region.page, region.color)) addRegion(slot, region, m);
      return;
    }
    case AttachmentType::Mesh: {
      const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
      if (batchFor(renderer, slot, mesh.page, mesh.color)) addMesh(slot, mesh, m);
      return;
    }
    case AttachmentType::Clipping: startClipping(slot, static_cast<const ClippingAttachment&>(*attachment)); return;
    case AttachmentType::BoundingBox:
    case AttachmentType::Path: return;
  }
}

// Has to run before a slot's quads are added, since they join whatever batch is current. False
// means the page has no texture and the slot is left out.
bool SkeletonNode::batchFor(Renderer* renderer, const Slot& slot, int page, const Color4F& tint) {
  if (!getPageTexture(page)) return false;
  const bool premultiplied = pagePremultiplied(page);
  switchBatch(renderer,
              Batch{page, blendFor(slot.data().blendMode, premultiplied), darkStateFor(slot, tint, premultiplied)});
  return true;
}

// The state carries the dark color and alpha of one slot, hence one state per slot index. As
// states are compared when batches are, two slots with dark colors do not share a batch, even if
// the colors are equal.
GLProgramState* SkeletonNode::darkStateFor(const Slot& slot, const Color4F& tint, bool premultiplied) {
  const Color4F& dark = slot.darkColor;
  if (dark.r <= 0.f && dark.g <= 0.f && dark.b <= 0.f) return nullptr;  // black tints as the standard shader does
  RefPtr<GLProgramState>& state = m_darkStates[slot.data().index];
  if (!state) state = TwoColorTint::newState();
  // Without a state the slot is drawn as if it had no dark color.
  if (!state) return nullptr;
  // Takes the alpha from vertexColor(), rounding included, so it equals that of the slot's
  // vertices. The flag may be false here because it changes only red, green and blue.
  const float alpha = vertexColor(slot, tint, false).a / 255.f;
  TwoColorTint::setDark(state.get(), dark, alpha, premultiplied);
  return state.get();
}

}  // namespace brio
