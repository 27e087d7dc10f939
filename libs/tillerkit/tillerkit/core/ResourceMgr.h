#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/core/ResEntry.h"
#include "tillerkit/core/ResourceMgrDelegate.h"
#include "tillerkit/core/Timer.h"

class DeferredResource;
class Strings;
class Texture2D;
class XMLNode;

// Keeps the loaded resources of the game by resource id (the row number in
// the game's resource table) and loads them in batches:
//
//   mgr.setResourcesDelegate(screen);   // when progress is wanted
//   mgr.initLoading();
//   mgr.loadPack(pack);                 // ids ended by RESOURCE_PACK_END
//   mgr.startLoading();                 // background thread, or:
//   mgr.loadImmediately();              // on this thread, no delegate calls
//   ...
//   mgr.freePack(pack);                 // when the screen goes
//
// A background batch loads its ids one after another, in queue order, on a
// thread of its own; the delegate's calls are posted to the main thread's
// queue (MainThreadQueue) and arrive when the main loop drains it. An id that
// fails to load is reported and counted in failedCount(), and the batch goes
// on: allResourcesLoaded always arrives, so a loading screen never waits for
// ever. While a batch runs the main thread may keep reading progress and
// other resources; the resource array is locked and the counters are atomic.
//
// A loaded picture goes to GL at the main thread's next turn, so that its
// pixels are freed, except one that reads its pixels from its file at the
// upload: it holds none, so it waits for its first drawing, and a pack's
// pictures that no screen shows take no memory. The pictures the screen that
// follows a batch draws at once (markDrawnAtOnce) go with the batch all the
// same, in bands of rows, so that its first frame has nothing left to upload.
//
// A paced manager (setLoadingPaced, a run at the fixed step) loads its
// background batch a part at a time: each frame, paceBackgroundLoading lets
// the batch publish (store, count, tell the delegate) about so many bytes of
// resources and uploads about so many bytes of their textures, so that the
// loading screen keeps drawing while a level's pictures come in, and what a
// frame sees depends only on its number. The batch prepares about a frame's
// bytes of its next resources ahead meanwhile. In both kinds of run allResourcesLoaded comes
// once every texture of the batch is uploaded (unless the main thread stops
// taking uploads), so that the screen that follows draws at once.
//
// When a batch ends, the heap memory its loading freed (the decoded
// pictures, the files read) goes back to the system (MemoryPolicy.h).
//
// Files are looked up in the resource folder; names that would leave it
// (absolute paths, ".." components) are refused.
class ResourceMgr : public Timer {
public:
  // Loads a resource of a kind whose class lives in a higher layer (fonts,
  // sounds, element trees): the row's path and its parsed description (or
  // null); answers the new object or null.
  using ResourceLoader =
      std::function<Ref<Object>(ResourceMgr& mgr, const std::string& path, XMLNode* info)>;

  // No table, nothing loaded or queued, a timer interval of 0.05 s.
  ResourceMgr();
  // Waits for a running background batch first.
  ~ResourceMgr() override;

  // The game's table: `count` rows from `list`, not owned.
  void setResList(const ResEntry* list, int count);
  const ResEntry* resList() const { return resList_; }
  int resListCount() const { return resListCount_; }

  // --- Batches -------------------------------------------------------------
  // Starts a batch: empties the queue, zeroes the counters, stops the timer.
  void initLoading();
  // Queues the id (reporting, and queuing all the same, when it is loaded).
  void addResourceToLoadQueue(int id);
  // Queues the ids of the pack that are not loaded; loaded ones are reported.
  virtual void loadPack(const int* pack);
  // The ids (ended by RESOURCE_PACK_END) whose pictures the screen that
  // follows the batch draws at once: they are uploaded with the batch, even
  // those that would wait for their first drawing, and so are those of the
  // ids among them loaded before the batch. Until initLoading; a subclass
  // maps the ids as its loadPack does.
  virtual void markDrawnAtOnce(const int* ids);
  // Loads the queued ids on a new background thread and returns at once.
  void startLoading();
  // Returns once the background batch (if any) has finished loading; its
  // delegate calls are then waiting in the main thread's queue.
  void waitForBackgroundLoading();
  // waitForBackgroundLoading on the main thread, uploading the batch's
  // textures as they come (uploadLoadedTextures), so that only a few loaded
  // pictures wait in memory at any time. A paced batch's rest goes at once.
  void finishBackgroundLoading();
  // The batches started from now on are paced (or not).
  void setLoadingPaced(bool paced) { paced_ = paced; }
  bool loadingPaced() const { return paced_; }
  // One frame of a paced batch: uploads about `bytes` of the published
  // resources' textures, lets the batch publish about `bytes` more
  // resources (their pixel bytes; a resource without pixels counts as
  // kLeastResourceBytes, and the last one may pass the mark) and returns
  // once it has, its calls waiting in the main thread's queue. Without a
  // batch it only uploads.
  void paceBackgroundLoading(std::size_t bytes);
  // What a resource without pixels counts for in the pace.
  static constexpr std::size_t kLeastResourceBytes = 64 * 1024;
  // Loads the queued ids on this thread; no delegate calls.
  void loadImmediately();
  // Loads one row on this thread and stores the result (or clears the slot)
  // at the id. Background batches instead finish a loader's main-thread step
  // (DeferredResource) on the main thread.
  Ref<Object> loadResource(int id);
  // One tick of the manager's own timer: loads the next queued id.
  void update() override;

  // Percentage of the batch's ids tried so far (100 with nothing queued).
  int getPercentLoaded() const;
  // Whether the manager's own timer runs.
  bool isBusy() const { return isTimerRunning(); }
  int loadCount() const { return loadCount_.load(); }
  int loadedCount() const { return loaded_.load(); }
  int failedCount() const { return failed_.load(); }

  // --- Uploads -------------------------------------------------------------
  // Uploads the textures that loads made since the last call (those that
  // go at once, see above), in load order, so that their pixels are freed
  // now rather than at their first drawing; a texture nobody else holds any
  // more is only let go. Main thread, with a GL context: the application
  // host calls it every frame.
  void uploadLoadedTextures();
  // The same for about `time` (a real-time run's frame; the last texture, or
  // band of rows of a large one read from its file, may pass the mark); the
  // rest waits for the next call.
  void uploadLoadedTexturesFor(std::chrono::steady_clock::duration time);

  // --- Look-ups ------------------------------------------------------------
  bool hasResource(int id);
  // Whether every id of the pack is loaded.
  virtual bool hasPack(const int* pack);
  virtual Ref<Object> getResource(int id);
  // The string of a StringID in the current locale; none when missing.
  std::optional<std::string> getString(StringID stringId);
  // The first row with that path, -1 when none.
  int getResourceIDFromPath(const std::string& path) const;

  // The bytes of a file of the resource folder, or none.
  static std::optional<std::vector<uint8_t>> getBundleFile(const std::string& name);
  // The file's full path when it is in the resource folder, else none. Names
  // that are empty, absolute or hold ".." are reported and give none.
  static std::optional<std::string> fullPathFromRelativePath(const std::string& path);
  // The resource folder: <executable folder>/resources unless set (the
  // launch option --resources); setting "" puts the default back.
  static void setResourceFolder(const std::string& folder);
  static std::string resourceFolder();

  // --- Freeing -------------------------------------------------------------
  // Drops the manager's reference (reporting when others still hold it).
  void freeResource(int id);
  // Frees the loaded ids of the pack, last to first.
  virtual void freePack(const int* pack);
  // Logs the memory size of every loaded texture.
  void dumpResources();

  ResourceMgrDelegate* resourcesDelegate() const { return resourcesDelegate_; }
  // Not retained: its owner clears it before it goes away.
  void setResourcesDelegate(ResourceMgrDelegate* delegate) { resourcesDelegate_ = delegate; }

  // --- Loaders (one per ResourceType; they run on the loading thread) ------
  // Pictures come magnified where the device's scale is finer than its art's
  // (pictureMagnification, device flags): their sizes, quads and offsets are
  // in drawing units.
  Ref<Texture2D> loadTextureImage(const std::string& path, XMLNode* info);
  Ref<Texture2D> loadPVRTCTextureImage(const std::string& path, XMLNode* info);
  // The ".jpeg" picture combined with its "_alpha.png" picture, as a texture
  // of that pixel format.
  virtual Ref<Texture2D> loadJPEGWithAlpha(const std::string& path, int pixelFormat);
  // The atlas quads, offsets and pre-cut size of the description.
  void setQuadsInfo(Texture2D* texture, XMLNode* info);
  Ref<Object> loadBinary(const std::string& path, XMLNode* info);
  Ref<Strings> loadStrings(const std::string& path, XMLNode* info);

  // The description of the id's row (the text of one XML element "info"),
  // or null: the row's own. A subclass may read it when first asked, from
  // the loading thread or the main thread.
  virtual const char* resourceDescription(int id);

  // Makes rows of a font, sound or element type loadable; the higher layer
  // that defines those classes registers at start-up. Other types are
  // reported and ignored.
  static void registerLoader(int type, ResourceLoader loader);

private:
  struct PreparedResource;

  // `drawnAtOnce` says it of each id.
  void runBatch(std::vector<int> ids, std::vector<bool> drawnAtOnce);
  // Publishes a prepared resource: stores and counts it and tells the
  // delegate (or has the main thread finish it first), and queues the
  // uploads of its textures.
  void publishPrepared(PreparedResource& prepared);
  // On the batch's thread: waits until a paced batch may publish more.
  void waitForPace();
  // On the batch's thread: whether a paced batch that may not publish now,
  // holding `aheadBytes` prepared, may prepare one more resource.
  bool mayPrepareAhead(std::size_t aheadBytes);
  // On the batch's thread: waits until every texture of the batch is
  // uploaded (or nobody takes them).
  void waitForUploads();
  // Uploads steps of the first `due` textures of the list while `goOn(bytes
  // uploaded so far)`: those that hold their pixels first, so that they are
  // freed soonest (one read from its file at the upload holds none while it
  // waits). `readersGo` says whether those read from their files may go: as
  // the batch stands at each step when unset.
  void uploadWhile(const std::function<bool(std::size_t)>& goOn, std::size_t due,
                   std::optional<bool> readersGo = std::nullopt);
  // Loads one queued id, counting it as loaded or failed; true when loaded.
  bool loadQueuedResource(int id);
  // What the row's loader answers, which may be a step still to run on the
  // main thread; null when the row cannot be loaded.
  Ref<Object> prepareResource(int id);
  // Counts the result of an id as loaded or (reported) failed; true when loaded.
  bool countLoaded(const Object* resource, int id);
  // Runs the step on the main thread, stores and counts its result and tells
  // the delegate.
  void postFinish(const Ref<DeferredResource>& step, int id);
  // At the end of a batch with failures: one warning line (shown at the
  // default log level) with their number and the first of them.
  void logFailedResources() const;
  void postResourceLoaded(int id);
  void postAllResourcesLoaded();
  void giveFreeHeapBackLater();
  Ref<Object> loadByType(const ResEntry& row, XMLNode* info);
  Ref<Object> loadRegistered(int type, const std::string& path, XMLNode* info);
  void storeResource(Object* object, int id);
  // A loader's texture, queued once its resource is stored.
  void queueUpload(Texture2D* texture);
  // On the main thread: queues the textures of the resource it just made.
  void handOverPreparedUploads(int id);
  bool isDrawnAtOnce(int id) const;
  // On the main thread as a batch starts: queues the uploads of the loaded
  // pictures marked drawn at once that are not in the batch.
  void queueLoadedDrawnAtOnce();
  void letGoOfUploads(const Object* freed);
  void endBatch();
  std::vector<int> packIds(const int* pack) const;

  ResourceMgrDelegate* resourcesDelegate_ = nullptr;
  mutable std::mutex resourcesMutex_;
  Ref<DynamicArray> resources_;  // guarded by resourcesMutex_
  std::vector<int> loadQueue_;
  std::vector<int> drawnAtOnce_;  // main thread
  std::atomic<int> loadCount_{0};
  std::atomic<int> loaded_{0};
  std::atomic<int> failed_{0};
  // The first failure of the batch, "id <id> (<path>)".
  std::string firstFailure_;  // guarded by failuresMutex_
  mutable std::mutex failuresMutex_;
  const ResEntry* resList_ = nullptr;
  int resListCount_ = 0;

  // Textures made by loads and not uploaded yet; `batchRunning_` while a
  // background batch may add more. Both guarded by uploadsMutex_.
  std::mutex uploadsMutex_;
  std::condition_variable uploadsChanged_;
  std::vector<Ref<Texture2D>> uploads_;
  bool batchRunning_ = false;
  // A paced batch: the bytes it has published and may publish, and whether
  // it has published every id. Guarded by uploadsMutex_.
  bool paced_ = false;
  bool batchPaced_ = false;
  std::size_t publishedBytes_ = 0;
  std::size_t allowedBytes_ = 0;
  // The bytes of the last frame of a paced batch, which the batch may hold
  // prepared ahead of what it may publish.
  std::size_t paceStepBytes_ = 0;
  bool allPublished_ = false;

  std::thread loadingThread_;
  // Posted delegate calls hold a weak copy, so calls that arrive after the
  // manager is gone are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
