// The set-ups of the particle node's nineteen presets. Fire to Rain (1 to 11) set the emitter's parameters
// directly, in gravity mode, placed by the engine's window size; FiveColor to LavaFlow (12 to 19) build a map of the
// particle property-list format and apply it with the engine's dictionary initialisation. Each uses its built-in
// texture (ParticleNode::getExampleTexture). Engine thread only.
#pragma once

#include "framework/ui/ParticleNode.h"

class ParticlePresets {
 public:
  // The count a preset makes when it is given 0 (150 for None); 0 for a number outside the presets.
  static int defaultCount(ParticleNode::Example example);
  // Sets node up as the preset with count particles (0: the default count); false when the particle system's
  // init fails or example is not a preset.
  static bool setUp(ParticleNode& node, ParticleNode::Example example, int count);

 private:
  static bool _setUpDirect(ParticleNode& node, int index, int count);
  static bool _setUpFromMap(ParticleNode& node, int index, int count);
};
