#pragma once

#include "classes/app/KVBApplicationSettings.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/KVBSoundMgr.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/media/LoopbackAudio.h"

// The game's settings, resource manager and sound manager, plugged in as the
// game's application does; the sound goes to a loopback device.
class GameSoundApp : public Application {
public:
  Ref<ApplicationSettings> createAppSettings() override {
    Ref<ApplicationSettings> settings = create<KVBApplicationSettings>();
    settings->init();
    return settings;
  }
  Ref<ResourceMgr> createResourceMgr() override { return create<KVBResourceMgr>(); }
  Ref<SoundMgr> createSoundMgr() override {
    return create<KVBSoundMgr>(Application::sharedResourceMgr(), LoopbackAudio::open());
  }
};
