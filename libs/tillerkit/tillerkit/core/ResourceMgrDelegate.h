#pragma once

// Told about the progress of a background resource batch, on the main thread.
class ResourceMgrDelegate {
public:
  virtual ~ResourceMgrDelegate() = default;
  // After each id of the batch has loaded, in queue order.
  virtual void resourceLoaded(int resourceId) = 0;
  // Once, when every id of the batch has been tried (loaded or failed).
  virtual void allResourcesLoaded() = 0;
};
