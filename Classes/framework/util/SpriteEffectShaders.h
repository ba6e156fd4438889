// The fragment shaders of GameUtils' sprite effects, over the standard position-texture-colour vertex shader.
// Those without a precision statement get the engine's medium precision. Pure.
#pragma once

#include <string>

class SpriteEffectShaders {
 public:
  // Weighted box blur; uniforms resolution (texture pixels), blurRadius (texels), sampleNum.
  static const char* blur();
  // The outline of u_outlineColor around the opaque parts (the texture at the four diagonal offsets u_radius, times
  // u_threshold); greyPicture turns the picture itself grey first.
  static std::string outline(bool greyPicture);
  // The grey picture, without the vertex colour.
  static const char* gray();
  // The normal look (texture times vertex colour) at low precision.
  static const char* normalLowp();
  // Texture colour times the float uniform named uniformName, alpha kept, then the vertex colour.
  static std::string scaledColor(const std::string& uniformName);
  // The picture flipped vertically, fading out from the top by the uniform depth, plus lightly.
  static const char* reflective();
};
