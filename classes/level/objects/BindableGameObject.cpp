/*
 * Swaps the bubble picture hung on a body, taking the old one off before adding the new.
 */
#include "classes/level/objects/BindableGameObject.h"

#include "classes/level/objects/Bubble.h"

void BindableGameObject::setBubble(Bubble* b) {
  if (bubble_ != nullptr && bubble_->animation) {
    removeChild(bubble_->animation);
  }
  bubble_ = b;
  if (bubble_ != nullptr && bubble_->animation) {
    addChild(bubble_->animation);
  }
}
