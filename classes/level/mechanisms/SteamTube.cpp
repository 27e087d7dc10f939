#include "classes/level/mechanisms/SteamTube.h"

#include "tillerkit/base/DeviceFlags.h"

Ref<SteamTube> SteamTube::createWithPositionAngle(Vector position, float angle) {
  Ref<SteamTube> tube = create<SteamTube>();
  tube->setPosition(position);
  tube->rotation = angle;
  return tube;
}

float SteamTube::collisionRadius() const { return 20.0f * static_cast<float>(deviceScale()); }
