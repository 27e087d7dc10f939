#pragma once

#include <span>

#include "tillerkit/core/ApplicationSettings.h"

// The game's defaults of the typed application settings: interaction,
// several touches, hidden status bar, the frame timer at 60 frames a second,
// no frame-rate meter, portrait, the system's locale (English until chosen)
// and retina drawing on phones and tablets.
//
// The application makes it through its factory:
//   Ref<ApplicationSettings> GameApp::createAppSettings() {
//     Ref<ApplicationSettings> settings = create<KVBApplicationSettings>();
//     settings->init();
//     return settings;
//   }
class KVBApplicationSettings : public ApplicationSettings {
public:
  std::span<const SettingsDefault> getSettingsDefaults() override;
  int getSettingsCount() override;
};
