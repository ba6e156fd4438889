// The floor of the drawing benchmarks: quads already in world space, in the renderer's vertex layout, uploaded into
// one buffer and drawn with one call of one program, straight-alpha blended. Header-only; links brio_render. GL
// thread, with the benchmark's context current.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "engine/render/gl_program.h"
#include "engine/render/render_command.h"
#include "engine/render/texture2d.h"

namespace bench {

class QuadFloor {
 public:
  // Room for up to maxQuads quads on a width x height pixel target.
  QuadFloor(int maxQuads, int width, int height)
      : m_program(brio::GLProgram::createWithByteArrays(brio::GLProgram::kPositionTextureColorVert, kFragment)),
        m_projection{2.f / float(width), 0, 0, 0, 0, 2.f / float(height), 0, 0, 0, 0, 1, 0, -1, -1, 0, 1} {
    m_program->retain();
    std::vector<GLuint> indices;
    for (int q = 0; q < maxQuads; ++q) {
      const GLuint b = GLuint(q * 4);
      indices.insert(indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    glGenBuffers(2, m_buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    glViewport(0, 0, width, height);
  }
  ~QuadFloor() {
    glDeleteBuffers(2, m_buffers);
    m_program->release();
  }
  QuadFloor(const QuadFloor&) = delete;
  QuadFloor& operator=(const QuadFloor&) = delete;

  // Clears the target and draws the quads with the texture, then waits for the GPU.
  void draw(const std::vector<brio::Quad>& quads, const brio::Texture2D& texture) const {
    glClear(GL_COLOR_BUFFER_BIT);
    m_program->use();
    m_program->setBuiltinUniforms(m_projection);
    glBindTexture(GL_TEXTURE_2D, texture.getName());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(brio::Quad)), quads.data(), GL_STREAM_DRAW);
    using brio::GLProgram;
    using brio::QuadVertex;
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glDrawElements(GL_TRIANGLES, GLsizei(quads.size() * 6), GL_UNSIGNED_INT, nullptr);
    glFinish();
  }

 private:
  static constexpr const char* kFragment = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord); }
)";

  brio::GLProgram* m_program;  // retained
  float m_projection[16];
  GLuint m_buffers[2] = {0, 0};  // vertices, indices
};

}  // namespace bench
