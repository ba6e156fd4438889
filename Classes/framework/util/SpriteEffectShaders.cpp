/*
 * Supplies GLSL fragment shader sources, either as fixed literals or as a shared body with a
 * #define line put in front. The literals last for the whole program, while the two assembled
 * texts are returned as strings the caller owns. Uniforms are matched by name, so renaming one
 * here requires the same change wherever it is set.
 */
#include "framework/util/SpriteEffectShaders.h"

namespace {

// Weights fall linearly to 0 at the edge of the square, and dividing by their sum keeps brightness
// even. Cost grows with the square of sampleNum: radius 2 with sampleNum 4 steps by 0.5, about 8
// by 8 fetches per pixel. The guard also keeps the step positive, without which the loops would
// not advance.
constexpr const char* kBlurFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

vec4 blurred(vec2 p) {
  if (blurRadius > 0.0 && sampleNum > 1.0) {
    float r = blurRadius;
    float stepSize = r / sampleNum;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (float x = -r; x < r; x += stepSize) {
      for (float y = -r; y < r; y += stepSize) {
        float weight = (r - abs(x)) * (r - abs(y));
        sum += texture2D(u_texture, p + vec2(x / resolution.x, y / resolution.y)) * weight;
        weights += weight;
      }
    }
    return sum / weights;
  }
  return texture2D(u_texture, p);
}

void main() {
  gl_FragColor = blurred(v_texCoord) * v_fragmentColor;
}
)";

// The outline body; GREY_PICTURE turns the picture itself grey first.
constexpr const char* kOutlineFragBody = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 u_outlineColor;
uniform float u_threshold;
uniform float u_radius;

void main() {
  float r = u_radius;
  vec4 picture = texture2D(u_texture, v_texCoord);
#ifdef GREY_PICTURE
  picture.rgb = vec3((picture.r + picture.g + picture.b) * 0.3333);
#endif
  vec4 around = texture2D(u_texture, v_texCoord + vec2(-r, -r)) + texture2D(u_texture, v_texCoord + vec2(r, -r)) +
                texture2D(u_texture, v_texCoord + vec2(r, r)) + texture2D(u_texture, v_texCoord + vec2(-r, r));
  around *= u_threshold;
  around.rgb = u_outlineColor * around.a;
  gl_FragColor = (around * (1.0 - picture.a) + picture * picture.a) * v_fragmentColor;
}
)";

// v_fragmentColor is left out of the result, so a tint or opacity carried by the vertices has no
// effect.
constexpr const char* kGrayFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(vec3((c.r + c.g + c.b) * 0.3333), c.a);
}
)";

constexpr const char* kNormalLowpFrag = R"(precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// Texture colour times the uniform UNIFORM_NAME, alpha kept, then the vertex colour.
constexpr const char* kScaledColorFragBody = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float UNIFORM_NAME;

void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(c.rgb * UNIFORM_NAME, c.a) * v_fragmentColor;
}
)";

// With depth 0.5 and lightly 0, alpha is scaled by 1 at y = 0 and by 0.25 at y = 0.25. Negative p
// is cut to 0 before squaring; otherwise y = 0.75 would give 0.25 and the picture would reappear.
// depth must not be 0.
constexpr const char* kReflectiveFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float lightly;
uniform float depth;

void main() {
  vec4 c = texture2D(u_texture, vec2(v_texCoord.x, 1.0 - v_texCoord.y));
  float p = (depth - v_texCoord.y) / depth + lightly;
  p = p < 0.0 ? 0.0 : p * p;
  c.a *= p;
  gl_FragColor = c * v_fragmentColor;
}
)";

}  // namespace

const char* SpriteEffectShaders::blur() { return kBlurFrag; }

// The define has to precede the body, because the preprocessor reads the #ifdef from the top down.
std::string SpriteEffectShaders::outline(bool greyPicture) {
  return std::string(greyPicture ? "#define GREY_PICTURE\n" : "") + kOutlineFragBody;
}

const char* SpriteEffectShaders::gray() { return kGrayFrag; }

const char* SpriteEffectShaders::normalLowp() { return kNormalLowpFrag; }

// The name is pasted in as it is, so it must be a valid GLSL identifier. The newline ends the
// directive before the body starts.
std::string SpriteEffectShaders::scaledColor(const std::string& uniformName) {
  return "#define UNIFORM_NAME " + uniformName + "\n" + kScaledColorFragBody;
}

const char* SpriteEffectShaders::reflective() { return kReflectiveFrag; }
