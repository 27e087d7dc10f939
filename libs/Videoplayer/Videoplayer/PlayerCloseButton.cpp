#include "Videoplayer/PlayerCloseButton.h"

#include "platform/gl/GLBackend.h"
#include "tillerkit/app/ViewController.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/support/ImageDecoder.h"

namespace {

bool contains(const Rectangle& box, Vector point) {
  return point.x >= box.x && point.x < box.x + box.w && point.y >= box.y && point.y < box.y + box.h;
}

}  // namespace

Texture2D* PlayerCloseButton::texture() {
  if (!loaded_) {
    loaded_ = true;
    if (std::optional<std::string> path = ResourceMgr::fullPathFromRelativePath(kPicture)) {
      if (Ref<PlatformImage> picture = decodeImageFile(*path)) {
        texture_ = Texture2D::createWithImage(picture.get());
      }
    }
  }
  return texture_.get();
}

Rectangle PlayerCloseButton::frame() {
  Texture2D* picture = texture();
  if (picture == nullptr) return Rectangle{};
  // The picture is drawn for the retina phone: half of it is a phone's
  // button, and every device draws it at its own scale of that, as the
  // game's other buttons (a tablet as the retina phone, a retina tablet
  // twice that).
  const float side = static_cast<float>(deviceScale()) / 2;
  const auto w = static_cast<float>(picture->contentSize().width) * side;
  const auto h = static_cast<float>(picture->contentSize().height) * side;
  return Rectangle{SCREEN_WIDTH - w, 0, w, h};
}

void PlayerCloseButton::draw() {
  Texture2D* picture = texture();
  if (!visible_ || picture == nullptr) return;
  const Rectangle box = frame();
  // The texture holds premultiplied pixels.
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawImage(picture->getName(), makeQuad2D(0, 0, picture->maxS(), picture->maxT()), box.x, box.y,
            box.w, box.h);
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

bool PlayerCloseButton::pressedBy(const TouchSet& touches) {
  if (!visible_) return false;
  const Rectangle box = frame();
  for (const Touch& touch : touches) {
    const bool inside = contains(box, ViewController::convertTouchForLandscape(touch.location));
    if (touch.phase == TOUCH_PHASE_BEGAN && inside && !slot_) {
      slot_ = touch.slot;
    } else if (slot_ && touch.slot == *slot_ &&
               (touch.phase == TOUCH_PHASE_ENDED || touch.phase == TOUCH_PHASE_CANCELLED)) {
      slot_.reset();
      if (touch.phase == TOUCH_PHASE_ENDED && inside) return true;
    }
  }
  return false;
}

void PlayerCloseButton::setVisible(bool visible) {
  visible_ = visible;
  if (!visible) slot_.reset();
}
