#include "classes/level/effects/AntimagnetFlash.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "classes/resources/KVBSoundMgr.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kScrollSpeed = 280;  // times the device scale, per second
constexpr float kStripScale = 0.7f;
constexpr float kStripLeft = -22;  // times the device scale
constexpr float kSpotSmall = 0.7f;
constexpr float kSpotHalfBeat = 0.5f;
constexpr double kRadiansToDegrees = 180.0 / std::numbers::pi;
constexpr float kLevelDy = 0.000001f;

// The spot breathes between 0.7 and full size once a second while it turns.
void addSpotPulse(Image* spot) {
  Ref<Timeline> pulse = Timeline::createWithMaxKeyFramesOnTrack(3);
  pulse->setTimelineLoopType(TIMELINE_REPLAY);
  pulse->addKeyFrame(KeyFrame::makeScale(0, kSpotSmall, kSpotSmall, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeScale(kSpotHalfBeat, 1, 1, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(
      KeyFrame::makeScale(kSpotHalfBeat, kSpotSmall, kSpotSmall, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeRotation(0, 0, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeRotation(2 * kSpotHalfBeat, 360, FRAME_TRANSITION_LINEAR));
  spot->addTimelineWithID(pulse, 0);
  spot->playTimeline(0);
}

// The angle (radians) that turns local +y from the pulse toward the caster;
// a caster level with the pulse is a quarter turn.
float beamAngle(Vector d) {
  if (std::fabs(d.y) <= kLevelDy) {
    return d.x >= 0 ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
  }
  float a = std::atan(d.x / d.y);
  if (d.y < 0) a += std::numbers::pi_v<float>;
  return a;
}

}  // namespace

AntimagnetFlash::AntimagnetFlash(Vector casterPosition, Vector pulsePosition)
    : casterPosition_(casterPosition), pulsePosition_(pulsePosition) {
  beamTileHeight_ = getQuadSize(RESOURCE, BEAM_QUAD).y;
  lightSpot_ = Image::createWithResIDQuad(RESOURCE, LIGHT_SPOT_QUAD);
  if (lightSpot_) {
    lightSpot_->anchor = CENTER;
    addSpotPulse(lightSpot_.get());
  }
  pulseWaves_ = create<PulseWaves>();
}

AntimagnetFlash::~AntimagnetFlash() {
  if (active_) KVBSoundMgr::sharedStopSound(SOUND);
}

void AntimagnetFlash::setIsActive(bool active) {
  if (active && !active_) {
    beamPhase_ = 0;
    fadeTime_ = 0;
    state_ = 1;
    pulseWaves_->color.a = 0;
    KVBSoundMgr::sharedPlaySoundLooped(SOUND);
  } else if (!active && active_) {
    state_ = 0;
    fadeTime_ = FADE_OUT;
    KVBSoundMgr::sharedStopSound(SOUND);
  }
  active_ = active;
}

// Whole tiles are taken off while the phase exceeds one tile, so a phase
// of exactly one tile stays; done in one step, so that no value can make
// it loop.
void AntimagnetFlash::setBeamPhase(float phase) {
  const float h = beamTileHeight_;
  if (!(h > 0) || !std::isfinite(h) || !std::isfinite(phase)) {
    reportAssertion("beam phase " + std::to_string(phase) + " in a tile of " + std::to_string(h));
    beamPhase_ = 0;
    return;
  }
  if (phase > h) {
    phase = std::fmod(phase, h);
    if (phase == 0) phase = h;
  }
  beamPhase_ = phase;
}

void AntimagnetFlash::update(float delta) {
  if (active_) {
    if (lightSpot_) lightSpot_->update(delta);
    setBeamPhase(beamPhase_ + kScrollSpeed * static_cast<float>(deviceScale()) * delta);
    pulseWaves_->setPosition(pulsePosition_);
    pulseWaves_->update(delta);
  }
  moveVariableToTarget(&fadeTime_, state_ == 1 ? FADE_IN : 0, 1, delta);
}

float AntimagnetFlash::brightness() const {
  return state_ == 1 ? fadeTime_ / FADE_IN : fadeTime_ / FADE_OUT;
}

void AntimagnetFlash::draw() {
  if (!active_) return;
  drawStrip();
  drawLightSpots();
}

// The strip runs from the finger up its local +y to the caster; drawn at
// 0.7 of its size, it is laid 1/0.7 as long so that it ends at the caster.
void AntimagnetFlash::drawStrip() {
  const float f = brightness();
  const Vector d = vectSub(casterPosition_, pulsePosition_);
  const auto degrees = static_cast<float>(beamAngle(d) * kRadiansToDegrees);
  gl().pushMatrix();
  gl().translatef(pulsePosition_.x, pulsePosition_.y, 0);
  gl().rotatef(degrees, 0, 0, -1);
  gl().scalef(kStripScale, kStripScale, 1);
  gl().color4f(0.5f * f, 0.5f * f, 0.5f * f, 0.5f * f);
  Ref<Texture2D> texture = textureForResource(RESOURCE);
  if (texture) {
    drawBeamStrip(texture.get(), BEAM_QUAD, kStripLeft * static_cast<float>(deviceScale()), 0,
                  vectLength(d) / kStripScale, beamPhase_);
  }
  gl().popMatrix();
  gl().color4f(1, 1, 1, 1);
}

void AntimagnetFlash::drawLightSpots() {
  if (!lightSpot_) return;
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE);
  for (Vector at : {casterPosition_, pulsePosition_}) {
    lightSpot_->setPosition(at);
    lightSpot_->draw();
  }
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void AntimagnetFlash::drawFadingWaves() {
  if (!(fadeTime_ > 0)) return;
  pulseWaves_->color.a = brightness();
  pulseWaves_->draw();
}

// Each tile shows the rows from the phase to its bottom, then the rows above
// the phase, so the picture slides toward the strip's start as the phase
// grows; the last tile is cut where the strip ends.
void AntimagnetFlash::drawBeamStrip(Texture2D* texture, int quad, float x, float y, float length,
                                    float phase) {
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE);
  const bool known =
      texture != nullptr && quad >= 0 && quad < static_cast<int>(texture->quadRects.size());
  if (length > 0 && known) {
    const Rectangle q = texture->quadRects[static_cast<size_t>(quad)];
    const float head = q.h - phase;  // rows from the phase to the tile's bottom
    auto piece = [&](float sy, float h, float at) {
      if (h > 0) drawTexturePart(texture, q.x, sy, q.w, h, x, at);
    };
    for (float t = 0; t < length && q.h > 0; t += q.h) {
      const float rest = length - t;
      if (rest >= head) {
        piece(q.y + phase, head, y + t);
        piece(q.y, std::min(phase, rest - head), y + t + head);
      } else {
        piece(q.y + phase, rest, y + t);
      }
    }
  }
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
