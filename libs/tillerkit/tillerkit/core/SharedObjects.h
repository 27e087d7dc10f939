#pragma once

class ApplicationSettings;
class ResourceMgr;
class SuspendState;

// The application's shared objects as the layers below the application reach
// them. The application installs each one once it has made it and clears it
// when it goes away; tests install their own. Each is null while none is
// installed. Not retained: whoever installs an object clears it before the
// object goes away. Installed on the main thread; safe to read on the loading
// thread.
class SharedObjects {
public:
  // The typed settings (the scroll container reads the frame rate).
  static ApplicationSettings* appSettings();
  static void installAppSettings(ApplicationSettings* settings);

  // The resource manager that the resource-id operations of images, texts and
  // overlays read their textures and fonts from.
  static ResourceMgr* resourceMgr();
  static void installResourceMgr(ResourceMgr* mgr);

  // The root controller's suspended state.
  static SuspendState* suspendState();
  static void installSuspendState(SuspendState* state);
};
