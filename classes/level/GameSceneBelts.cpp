#include <algorithm>
#include <vector>

#include "classes/level/GameScene.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/resources/KVBSoundMgr.h"

// Which belt carries which object. An object rides at most one belt; when a
// belt moves over an object that rides another one, it takes the object if
// it has the better claim: objects on automatic belts stay, and a manual belt
// takes only from a belt taken by a finger no later than itself.

namespace {

constexpr int kHandOverSound = 114;

Transporter* asBelt(Object* object) { return dynamic_cast<Transporter*>(object); }

// The manual belts by the time a finger last took them, the latest last (or
// first); belts taken at the same time keep their order.
std::vector<Transporter*> manualBelts(const DynamicArray& belts, bool latestFirst) {
  std::vector<Transporter*> manual;
  for (Object* entry : belts) {
    Transporter* belt = asBelt(entry);
    if (belt != nullptr && belt->isManual()) manual.push_back(belt);
  }
  std::stable_sort(manual.begin(), manual.end(), [latestFirst](Transporter* a, Transporter* b) {
    return latestFirst ? a->activeSetTime() > b->activeSetTime()
                       : a->activeSetTime() < b->activeSetTime();
  });
  return manual;
}

}  // namespace

Transporter* GameScene::findTransporterForObject(const TransporterBindableObject* object) const {
  if (!transporters) return nullptr;
  for (Object* entry : *transporters) {
    Transporter* belt = asBelt(entry);
    if (belt != nullptr && belt->carries(object)) return belt;
  }
  return nullptr;
}

bool GameScene::autoTransportersOwnObject(const TransporterBindableObject* object) const {
  if (!transporters) return false;
  for (Object* entry : *transporters) {
    Transporter* belt = asBelt(entry);
    if (belt != nullptr && !belt->isManual() && belt->carries(object)) return true;
  }
  return false;
}

bool GameScene::unbindObectFromTransporters(const TransporterBindableObject* object) {
  if (!transporters) return false;
  bool unbound = false;
  for (Object* entry : *transporters) {
    Transporter* belt = asBelt(entry);
    if (belt != nullptr && belt->unbindObject(object)) unbound = true;
  }
  return unbound;
}

void GameScene::removeObjectFromTransporters(const TransporterBindableObject* object) {
  unbindObectFromTransporters(object);
}

void GameScene::transporterMoves(Transporter* transporter) {
  for (const auto& [kind, list] : transporterObjects) {
    if (!list) continue;
    for (Object* entry : *list) {
      auto* object = dynamic_cast<TransporterBindableObject*>(entry);
      if (object == nullptr) continue;
      Transporter* owner = findTransporterForObject(object);
      if (owner == nullptr || transporter->carries(object)) continue;
      if (!transporter->coversObject(*object) || autoTransportersOwnObject(object)) continue;
      if (transporter->isManual() && transporter->activeSetTime() < owner->activeSetTime()) {
        continue;
      }
      if (unbindObectFromTransporters(object)) {
        transporter->bindObject(object);
        KVBSoundMgr::sharedPlaySound(kHandOverSound);
      }
    }
  }
}

void GameScene::drawTransporter(Transporter* transporter) { transporter->draw(); }

void GameScene::drawTransporters() {
  if (!transporters) return;
  for (Transporter* belt : manualBelts(*transporters, false)) drawTransporter(belt);
  for (Object* entry : *transporters) {
    Transporter* belt = asBelt(entry);
    if (belt != nullptr && !belt->isManual()) drawTransporter(belt);
  }
}

// A touch-down goes to the manual belts, the one taken last first.
bool GameScene::touchDownOnBelts(Vector p, int index) {
  if (!transporters) return false;
  const std::vector<Transporter*> manual = manualBelts(*transporters, true);
  return std::any_of(manual.begin(), manual.end(), [p, index](Transporter* belt) {
    return belt->touchDownXYIndex(p.x, p.y, index);
  });
}

bool GameScene::touchMoveOnBelts(Vector p, int index) {
  if (!transporters) return false;
  for (Object* entry : *transporters) {
    Transporter* belt = asBelt(entry);
    if (belt != nullptr && belt->touchMoveXYIndex(p.x, p.y, index)) return true;
  }
  return false;
}

bool GameScene::touchUpOnBelts(Vector p, int index) {
  if (!transporters) return false;
  for (Object* entry : *transporters) {
    Transporter* belt = asBelt(entry);
    if (belt != nullptr && belt->touchUpXYIndex(p.x, p.y, index)) return true;
  }
  return false;
}
