#pragma once

#include "classes/level/effects/PulseWaves.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"

class Texture2D;

// The telekinesis beam: while the finger-force booster pushes the candy, the
// creature (the caster) casts a scrolling strip of light to the dragging
// finger (the pulse), with a pulsing, turning light spot at both ends and
// rings swelling out at the finger. It only draws and animates; the level
// step decides when it is on and where the finger is. Positions are level
// coordinates.
class AntimagnetFlash : public BaseElement {
public:
  static constexpr int RESOURCE = 19;
  static constexpr int BEAM_QUAD = 1;
  static constexpr int LIGHT_SPOT_QUAD = 2;
  static constexpr int SOUND = 93;
  static constexpr float FADE_IN = 0.3f;
  static constexpr float FADE_OUT = 0.1f;

  AntimagnetFlash(Vector casterPosition, Vector pulsePosition);
  // A beam that goes while on stops its looping sound.
  ~AntimagnetFlash() override;

  // On: the beam fades in from the start of its scroll and its sound loops;
  // off: it goes at once, its sound stops and the rings fade out where they
  // are. Asking for the current state changes nothing.
  void setIsActive(bool active);
  bool isActive() const { return active_; }

  Vector casterPosition() const { return casterPosition_; }
  void setCasterPosition(Vector p) { casterPosition_ = p; }
  Vector pulsePosition() const { return pulsePosition_; }
  void setPulsePosition(Vector p) { pulsePosition_ = p; }
  float beamPhase() const { return beamPhase_; }
  // Keeps the scroll within one tile. A tile height that is not positive
  // (a broken picture) is reported and the phase stays 0.
  void setBeamPhase(float phase);
  float beamTileHeight() const { return beamTileHeight_; }
  void setBeamTileHeight(float height) { beamTileHeight_ = height; }
  float fadeTime() const { return fadeTime_; }
  void setFadeTime(float t) { fadeTime_ = t; }
  Image* lightSpot() const { return lightSpot_.get(); }
  void setLightSpot(Image* spot) { lightSpot_ = spot; }
  PulseWaves* pulseWaves() const { return pulseWaves_.get(); }
  void setPulseWaves(PulseWaves* waves) { pulseWaves_ = waves; }
  int state() const { return state_; }

  // One step: the spot pulses, the strip scrolls, the rings follow the
  // finger, the fade moves toward its target. The element's own timelines
  // and children are not updated.
  void update(float delta) override;
  // The strip and the two light spots, while on.
  void draw() override;
  // The rings, while any light is left (also after the beam went off).
  void drawFadingWaves();

  // A strip of the quad's tiles laid along +y from (x, y) over `length`,
  // scrolled by `phase` toward the strip's start and cut exactly at its end.
  static void drawBeamStrip(Texture2D* texture, int quad, float x, float y, float length,
                            float phase);

private:
  // 0 to 1: how bright the beam and the rings are.
  float brightness() const;
  void drawStrip();
  void drawLightSpots();

  int state_ = 0;  // 1 while on, 0 while off (fading out)
  bool active_ = false;
  float beamPhase_ = 0;
  float beamTileHeight_ = 0;
  float fadeTime_ = 0;
  Vector casterPosition_;
  Vector pulsePosition_;
  Ref<Image> lightSpot_;  // null when the picture is missing
  Ref<PulseWaves> pulseWaves_;
};
