/*
 * Feeds the records to the scene in list order, so a finger's began record has to stand before its
 * moves and its lift; a null scene or list does nothing.
 */
#include "classes/hints/ReplayTouches.h"

#include "classes/level/GameScene.h"
#include "classes/level/TouchRecord.h"
#include "tillerkit/base/DynamicArray.h"

void passTouchRecordsToScene(GameScene* scene, const DynamicArray* records) {
  if (scene == nullptr || records == nullptr) return;
  for (Object* object : *records) {
    auto* touch = dynamic_cast<TouchRecord*>(object);
    // An entry that is null or of another type is skipped, and the rest still play.
    if (touch == nullptr) continue;
    const Vector at = touch->position();
    switch (touch->type) {
      case TOUCH_RECORD_BEGAN: scene->touchDown(at.x, at.y, touch->index); break;
      case TOUCH_RECORD_MOVED: scene->touchMove(at.x, at.y, touch->index); break;
      case TOUCH_RECORD_ENDED:
      case TOUCH_RECORD_CANCELLED: scene->touchUp(at.x, at.y, touch->index); break;
      default: break;
    }
  }
}
