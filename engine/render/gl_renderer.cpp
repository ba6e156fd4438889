/*
 * Queues draw commands, sorts them by z, merges neighbouring quads of equal state and issues them
 * to GL. addCommand copies quads into one shared array and adds a record to the innermost open
 * group's queue. flush sorts the queues, lays the quads out in draw order, uploads them as one
 * buffer and walks the groups from queue 0. GL state is cached in the m_bound members, which
 * flushes and custom commands invalidate. beginFrame has to come before a frame's commands because
 * it discards what is queued; endFrame flushes and then runs the deferred functions.
 */
#include "engine/render/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/gl_program_state.h"

namespace brio {

namespace {

// 16-bit indices reach 65536 vertices: 16384 quads per draw call.
constexpr int kMaxQuadsPerDraw = 16384;

}  // namespace

// The source colour already carries its alpha, so it is added as it is: result = source +
// destination * (1 - alpha).
const BlendFunc BlendFunc::kAlphaPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kAlphaNonPremultiplied{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kAdditive{GL_SRC_ALPHA, GL_ONE};
// One and zero let the source replace the destination while GL_BLEND itself stays enabled.
const BlendFunc BlendFunc::kDisable{GL_ONE, GL_ZERO};

GLRenderer::GLRenderer() {
  GLuint buffers[2] = {0, 0};
  glGenBuffers(2, buffers);
  m_vertexBuffer = buffers[0];
  m_indexBuffer = buffers[1];
  std::vector<GLushort> indices(std::size_t(kMaxQuadsPerDraw) * 6);
  for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
    // The last quad starts at 16383 * 4 = 65532 and ends at vertex 65535, the largest GLushort, so
    // a higher kMaxQuadsPerDraw would wrap.
    const GLushort base = static_cast<GLushort>(q * 4);
    // Two triangles share the edge between corners 1 and 2; quad 1 gives 4, 5, 6 and 6, 5, 7.
    // Corners therefore come in the order drawSolidRect uses: min-min, max-min, min-max, max-max.
    const GLushort pattern[6] = {
        base, GLushort(base + 1), GLushort(base + 2), GLushort(base + 2), GLushort(base + 1), GLushort(base + 3)};
    std::memcpy(&indices[std::size_t(q) * 6], pattern, sizeof(pattern));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(), GL_STATIC_DRAW);

  // Sampling white leaves the vertex colour unchanged, so quads without a texture can use the same
  // shader as textured ones.
  GLuint white = 0;
  glGenTextures(1, &white);
  m_whiteTexture = white;
  const unsigned char pixel[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // GL's default minifying filter expects mipmaps; this texture has a single level and would be
  // incomplete with it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  GLProgram* program = GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorVert,
                                                       GLProgram::kPositionTextureColorFrag);
  m_defaultState = program != nullptr ? GLProgramState::create(program) : nullptr;
  // The created state is autoreleased, so the renderer needs its own reference to keep it beyond
  // the pool.
  if (m_defaultState != nullptr) m_defaultState->retain();
  BRIO_CHECK(m_defaultState != nullptr);
  // Queue 0 is the root queue and stays at the bottom of m_openQueues, so m_openQueues.back() is
  // valid whenever a command arrives.
  m_queues.emplace_back();
  m_openQueues.push_back(0);
}

GLRenderer::~GLRenderer() {
  releaseFrameResources();
  if (m_defaultState != nullptr) m_defaultState->release();
  const GLuint buffers[2] = {m_vertexBuffer, m_indexBuffer};
  glDeleteBuffers(2, buffers);
  const GLuint white = m_whiteTexture;
  glDeleteTextures(1, &white);
}

void GLRenderer::setViewport(int x, int y, int width, int height) {
  m_viewport[0] = x;
  m_viewport[1] = y;
  m_viewport[2] = width;
  m_viewport[3] = height;
  glViewport(x, y, width, height);
}

void GLRenderer::setFrameRect(int x, int y, int width, int height) {
  m_frameRect[0] = x;
  m_frameRect[1] = y;
  m_frameRect[2] = width;
  m_frameRect[3] = height;
}

void GLRenderer::setProjection(const Mat4& projection) {
  m_projection = projection;
  m_boundState = nullptr;  // the projection uniform is uploaded with the program state
}

void GLRenderer::setOrthographic(float width, float height) {
  // The scaling applies first, then the shift: with width 800, x = 400 becomes 1 and then 0, the
  // middle of clip space. Both sizes must be non-zero.
  setProjection(Mat4::translation(-1.f, -1.f, 0.f) * Mat4::scaling(2.f / width, 2.f / height, 1.f));
}

void GLRenderer::runAfterFrame(std::function<void()> function) { m_afterFrame.push_back(std::move(function)); }

void GLRenderer::releaseFrameResources() {
  for (Ref* ref : m_retained) ref->release();
  m_retained.clear();
  // The releases above may destroy that state. A new one at the same address would otherwise look
  // already retained in addCommand.
  m_lastRetainedState = nullptr;
  m_queues.resize(1);
  m_queues[0].records.clear();
  m_openQueues.assign(1, 0);
  m_quads.clear();
  m_customs.clear();
}

void GLRenderer::followDirector() {
  const Director& director = Director::getInstance();
  const Size frame = director.getFrameSize();
  const Size design = director.getWinSize();
  // Both sizes are divisors below. Until they are positive, the previous viewport and projection
  // stay in force.
  if (frame.width <= 0.f || frame.height <= 0.f || design.width <= 0.f || design.height <= 0.f) return;
  int x = 0;
  int y = 0;
  int width = int(frame.width + 0.5f);
  int height = int(frame.height + 0.5f);
  // ShowAll keeps the design's aspect and centres it: a 1000x600 frame with an 800x600 design
  // gives scale min(1.25, 1) = 1 and an 800x600 viewport at x = 100. Under other policies the
  // viewport fills the frame.
  if (director.getResolutionPolicy() == ResolutionPolicy::ShowAll) {
    const float scale = std::min(frame.width / design.width, frame.height / design.height);
    width = int(design.width * scale + 0.5f);
    height = int(design.height * scale + 0.5f);
    x = (int(frame.width + 0.5f) - width) / 2;
    y = (int(frame.height + 0.5f) - height) / 2;
  }
  const Vec2 origin = director.getVisibleOrigin();
  m_viewport[0] = x;
  m_viewport[1] = y;
  m_viewport[2] = width;
  m_viewport[3] = height;
  placeInFrameRect(frame);
  // Read from right to left: the visible origin moves to 0, the design size scales to 2, and the
  // shift by -1 centres the result in clip space.
  m_projection = Mat4::translation(-1.f, -1.f, 0.f) * Mat4::scaling(2.f / design.width, 2.f / design.height, 1.f) *
                 Mat4::translation(-origin.x, -origin.y, 0.f);
  m_boundState = nullptr;
}

void GLRenderer::placeInFrameRect(const Size& frame) {
  // A frame rect without area leaves the viewport in frame pixels. Otherwise it is scaled into the
  // rect: with a 1000 pixel wide frame and a rect 500 wide at x = 20, a viewport at 100 with width
  // 800 moves to 70 with width 400.
  if (m_frameRect[2] <= 0 || m_frameRect[3] <= 0) return;
  const float sx = float(m_frameRect[2]) / frame.width;
  const float sy = float(m_frameRect[3]) / frame.height;
  m_viewport[0] = m_frameRect[0] + int(float(m_viewport[0]) * sx + 0.5f);
  m_viewport[1] = m_frameRect[1] + int(float(m_viewport[1]) * sy + 0.5f);
  m_viewport[2] = int(float(m_viewport[2]) * sx + 0.5f);
  m_viewport[3] = int(float(m_viewport[3]) * sy + 0.5f);
}

void GLRenderer::beginFrame() {
  releaseFrameResources();
  m_inFrame = true;
  // Has to run before glViewport below, since it recomputes m_viewport from the director's current
  // sizes.
  if (m_followsDirector) followDirector();
  m_drawCalls = 0;
  glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
  glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLRenderer::addCommand(RenderCommand* command) {
  if (command == nullptr) return;
  Queue& queue = m_queues[std::size_t(m_openQueues.back())];
  Record record{command->getGlobalZOrder(), Kind::Quads, 0, BlendFunc::kDisable, nullptr, 0, 0};
  switch (command->getType()) {
    case RenderCommand::Type::Quads: {
      const auto* quads = static_cast<const QuadCommand*>(command);
      if (quads->getQuadCount() <= 0 || quads->getQuads() == nullptr) return;
      record.texture = quads->getTextureName() != 0 ? quads->getTextureName() : m_whiteTexture;
      record.blend = quads->getBlendFunc();
      record.programState = quads->getProgramState();
      // The record holds a raw pointer, so the state is retained until the frame's resources are
      // released. Only the last state is remembered; one that returns after another is retained
      // again and gets a matching release.
      if (record.programState != nullptr && record.programState != m_lastRetainedState) {
        record.programState->retain();
        m_retained.push_back(record.programState);
        m_lastRetainedState = record.programState;
      }
      record.first = int(m_quads.size());
      record.count = quads->getQuadCount();
      // The quads are copied, so the caller may drop its array and command right after this call,
      // as drawSolidRect does with its locals.
      m_quads.insert(m_quads.end(), quads->getQuads(), quads->getQuads() + quads->getQuadCount());
      queue.records.push_back(record);
      break;
    }
    case RenderCommand::Type::Custom: {
      const auto* custom = static_cast<const CustomCommand*>(command);
      if (!custom->getFunction()) return;
      // Keeps the owner alive until flush has run the function.
      if (custom->getOwner() != nullptr) {
        custom->getOwner()->retain();
        m_retained.push_back(custom->getOwner());
      }
      record.kind = Kind::Custom;
      record.first = int(m_customs.size());
      m_customs.push_back(custom->getFunction());
      queue.records.push_back(record);
      break;
    }
    case RenderCommand::Type::GroupBegin: {
      record.kind = Kind::Group;
      record.first = int(m_queues.size());
      // The record goes in before m_queues grows, because growing may move the queues and leave
      // the reference queue dangling. Its first field is the index the new queue is about to get.
      queue.records.push_back(record);
      m_queues.emplace_back();
      m_openQueues.push_back(record.first);
      break;
    }
    case RenderCommand::Type::GroupEnd:
      if (m_openQueues.size() > 1) {
        m_openQueues.pop_back();
      } else {
        log(LogLevel::Error, "GLRenderer", "group end without a group begin");
      }
      break;
  }
}

void GLRenderer::drawSolidRect(const Mat4& transform, const Rect& rect, const Color4F& color) {
  // Colours are premultiplied to suit the blend function below, and adding 0.5 rounds: white at
  // alpha 0.5 gives 128 in all four channels. Components are expected between 0 and 1, as nothing
  // clamps them.
  const Color4B c(uint8_t(color.r * color.a * 255.f + 0.5f), uint8_t(color.g * color.a * 255.f + 0.5f),
                  uint8_t(color.b * color.a * 255.f + 0.5f), uint8_t(color.a * 255.f + 0.5f));
  auto corner = [&](float x, float y) {
    const Vec2 p = transform.transformPoint(Vec2(x, y));
    QuadVertex v;
    v.x = p.x;
    v.y = p.y;
    v.color = c;
    return v;
  };
  Quad quad{corner(rect.getMinX(), rect.getMinY()), corner(rect.getMaxX(), rect.getMinY()),
            corner(rect.getMinX(), rect.getMaxY()), corner(rect.getMaxX(), rect.getMaxY())};
  QuadCommand command;
  // Texture name 0 and the null program state select the white texture and the default program.
  command.init(0.f, 0, nullptr, BlendFunc::kAlphaPremultiplied, &quad, 1);
  addCommand(&command);
}

void GLRenderer::sortQueues() {
  auto byZ = [](const Record& a, const Record& b) { return a.z < b.z; };
  // Each group is sorted on its own. Seen from its parent it is one record with the z of its begin
  // command, so its contents do not mix with the parent's records.
  for (Queue& queue : m_queues) {
    if (!std::is_sorted(queue.records.begin(), queue.records.end(), byZ)) {
      // Stable, so records of equal z keep their submission order.
      std::stable_sort(queue.records.begin(), queue.records.end(), byZ);
    }
  }
}

// Gives every quad record its place in draw order; moved is set when that differs from submission order.
bool GLRenderer::orderQuads(int queue, int* cursor, bool* moved) {
  for (Record& record : m_queues[std::size_t(queue)].records) {
    if (record.kind == Kind::Group) {
      orderQuads(record.first, cursor, moved);
    } else if (record.kind == Kind::Quads) {
      // For example, 2 quads at z 1 and then 3 quads at z 0 start at 0 and 2. Once sorted, the
      // second record comes first with 2 != 0, which sets moved.
      if (record.first != *cursor) *moved = true;
      *cursor += record.count;
    }
  }
  return *moved;
}

void GLRenderer::copyQuadsInOrder(int queue) {
  for (Record& record : m_queues[std::size_t(queue)].records) {
    if (record.kind == Kind::Group) {
      copyQuadsInOrder(record.first);
    } else if (record.kind == Kind::Quads) {
      const int first = int(m_orderedQuads.size());
      m_orderedQuads.insert(m_orderedQuads.end(), m_quads.begin() + record.first,
                            m_quads.begin() + record.first + record.count);
      // From here first indexes m_orderedQuads instead of m_quads, so this pass may run only once
      // per set of records.
      record.first = first;
    }
  }
}

void GLRenderer::flush() {
  if (m_openQueues.size() > 1) {
    log(LogLevel::Error, "GLRenderer", "flush inside an open group: the group is closed");
    m_openQueues.assign(1, 0);
  }
  sortQueues();
  int cursor = 0;
  bool moved = false;
  // If sorting changed nothing, the submitted array is uploaded directly and the copy is saved.
  const std::vector<Quad>* upload = &m_quads;
  if (orderQuads(0, &cursor, &moved)) {
    m_orderedQuads.clear();
    copyQuadsInOrder(0);
    upload = &m_orderedQuads;
  }
  m_lastQuadCount = int(upload->size());
  if (!upload->empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(upload->size() * sizeof(Quad)), upload->data(), GL_STREAM_DRAW);
  }
  // Other code may have changed GL state since the last flush, so the first quad draw binds
  // everything again.
  m_stateValid = false;
  if (m_defaultState != nullptr) drawQueue(0);
  // Has to follow drawQueue, which still uses the retained states and owners.
  releaseFrameResources();
}

void GLRenderer::endFrame() {
  flush();
  m_inFrame = false;
  // The list is moved out first, so a function that calls runAfterFrame queues for the next frame
  // instead of changing the list being walked.
  auto after = std::move(m_afterFrame);
  m_afterFrame.clear();
  for (auto& function : after) function();
}

void GLRenderer::drawQueue(int queue) {
  const auto& records = m_queues[std::size_t(queue)].records;
  std::size_t i = 0;
  while (i < records.size()) {
    const Record& record = records[i];
    if (record.kind == Kind::Group) {
      drawQueue(record.first);
      ++i;
    } else if (record.kind == Kind::Custom) {
      runCustom(record.first);
      ++i;
    } else {
      // Merge the run of following records that continue this one with the same texture, blend and program.
      Record batch = record;
      std::size_t j = i + 1;
      // Equal state is not enough, since one draw covers one contiguous range: a batch with first
      // 0 and count 4 accepts only a record with first 4. A group or custom record ends the run,
      // which keeps its place in the order.
      while (j < records.size() && records[j].kind == Kind::Quads && records[j].texture == batch.texture &&
             records[j].blend == batch.blend && records[j].programState == batch.programState &&
             records[j].first == batch.first + batch.count) {
        batch.count += records[j].count;
        ++j;
      }
      drawQuads(batch);
      i = j;
    }
  }
}

void GLRenderer::bindStandardState() {
  glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glEnableVertexAttribArray(GLProgram::kAttribPosition);
  glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
  glEnableVertexAttribArray(GLProgram::kAttribColor);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  m_boundState = nullptr;
  // Together with the null state above, these markers make the first draw set its program, texture
  // and blend function.
  m_boundTexture = ~0u;
  m_boundBlend = BlendFunc{~0u, ~0u};
  m_stateValid = true;
}

void GLRenderer::drawQuads(const Record& record) {
  if (!m_stateValid) bindStandardState();
  const GLProgramState* state = record.programState != nullptr ? record.programState : m_defaultState;
  if (state != m_boundState) {
    state->apply(m_projection.m);
    m_boundState = state;
  }
  if (record.texture != m_boundTexture) {
    glBindTexture(GL_TEXTURE_2D, record.texture);
    m_boundTexture = record.texture;
  }
  if (record.blend != m_boundBlend) {
    glBlendFunc(record.blend.src, record.blend.dst);
    m_boundBlend = record.blend;
  }
  // The index buffer covers kMaxQuadsPerDraw quads, so a longer batch is split and the attribute
  // offsets move forward instead of the indices: 20000 quads become draws of 16384 and 3616.
  for (int done = 0; done < record.count; done += kMaxQuadsPerDraw) {
    const int count = std::min(kMaxQuadsPerDraw, record.count - done);
    const std::size_t base = std::size_t(record.first + done) * sizeof(Quad);
    const GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(QuadVertex, x)));
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(QuadVertex, color)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(QuadVertex, u)));
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
    ++m_drawCalls;
  }
}

void GLRenderer::runCustom(int index) {
  m_customs[std::size_t(index)](*this);
  // The function may have changed programs, buffers or bindings, so the cached state no longer
  // counts and the next quad draw restores it.
  m_stateValid = false;
}

}  // namespace brio
