#include "tillerkit/core/ResourceMgr.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <numeric>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryPolicy.h"
#include "platform/TimerQueue.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/DeferredResource.h"
#include "tillerkit/core/Strings.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// How many bytes of loaded pictures may wait for their upload while the
// batch goes on: a picture beyond that waits for the ones before it to be
// uploaded (one larger than that alone waits for none), so that a batch's
// pictures pass through memory one after another rather than all at once.
constexpr std::size_t kMaxWaitingUploadBytes = 4 * 1024 * 1024;
// The longest the batch waits for the main thread to take its uploads (it
// takes them every frame, or all the time while it finishes the batch); a
// main thread that takes none for that long does not stop the batch.
constexpr std::chrono::milliseconds kLongestUploadWait{50};

// The textures of the resource this thread is preparing: they join the
// uploads when it is stored (or published, so that a paced run uploads only
// what its frames have published), once its id says which go.
thread_local std::vector<Ref<Texture2D>> preparedUploads;

// The textures of the resource just prepared on this thread that go to GL
// now. A picture that reads its pixels from its file at the upload holds
// none until then, so it waits for its first drawing (a pack's pictures that
// no screen shows take no memory) unless the screen that follows the batch
// draws it at once.
std::vector<Ref<Texture2D>> takePreparedUploads(bool drawnAtOnce) {
  std::vector<Ref<Texture2D>> textures = std::exchange(preparedUploads, {});
  std::erase_if(textures, [drawnAtOnce](const Ref<Texture2D>& texture) {
    return !drawnAtOnce && texture->readsPixelsAtUpload();
  });
  return textures;
}

// How many frames' bytes a paced batch prepares ahead of what it may
// publish. A picture that is slow to make (one combined from two files on a
// first start) then starts frames before the frame that publishes it, and
// that frame does not wait for all of its making.
constexpr std::size_t kFramesPreparedAhead = 4;

// The bytes uploaded at a time (a band of rows of a texture read from its
// file; a texture in memory goes whole).
constexpr std::size_t kUploadStepBytes = 512 * 1024;

// How long after a batch's end its free heap goes back to the system. The
// frame that ends a batch shows the screen it loaded (the menu, a level), the
// busiest of a loading, and giving the heap back there added to it: the
// free pages are unmapped a range at a time, each a flush of the address
// translations of every processor the program's threads ran on (3-10 ms on
// the retina tablet, several times that on a loaded machine). A second
// later the screen stands and its frames are light.
constexpr double kHeapGiveBackDelay = 1.0;
constexpr const char* kHeapGiveBack = "giveFreeHeapBack";

std::size_t pixelBytes(const std::vector<Ref<Texture2D>>& textures) {
  return std::accumulate(
      textures.begin(), textures.end(), std::size_t{0},
      [](std::size_t sum, const Ref<Texture2D>& t) { return sum + t->inMemorySize(); });
}

// What a published resource counts for in a paced batch: the bytes of its
// textures that go to GL.
std::size_t paceBytes(const std::vector<Ref<Texture2D>>& uploads) {
  return std::max(pixelBytes(uploads), ResourceMgr::kLeastResourceBytes);
}

// Of the first `due` textures waiting for their upload, the first that holds
// its pixels, else the first of those that read them from their file at the
// upload, when they may go (`readersGo`); `due` when none may.
std::size_t nextUpload(const std::vector<Ref<Texture2D>>& uploads, std::size_t due,
                       bool readersGo) {
  const auto end = uploads.begin() + static_cast<std::ptrdiff_t>(due);
  const auto holding = std::find_if(uploads.begin(), end, [](const Ref<Texture2D>& texture) {
    return !texture->readsPixelsAtUpload();
  });
  if (holding != end) return static_cast<std::size_t>(holding - uploads.begin());
  return readersGo ? 0 : due;
}

// The bytes of pixels a texture holds until its upload: none for one that
// reads them from its file then.
std::size_t heldBytes(const Texture2D& texture) {
  return texture.readsPixelsAtUpload() ? 0 : texture.inMemorySize();
}

// Waits on the batch's thread, holding `lock` on the uploads, until the
// pixels waiting for their upload leave room for `bytes` more, or until
// the batch is no longer waited on for its uploads (`running` false: the
// main thread waits for it to end instead).
void waitForRoomToUpload(std::unique_lock<std::mutex>& lock, std::condition_variable& taken,
                         const std::vector<Ref<Texture2D>>& waiting, const bool& running,
                         std::size_t bytes) {
  taken.wait_for(lock, kLongestUploadWait, [&] {
    const std::size_t held = std::accumulate(
        waiting.begin(), waiting.end(), std::size_t{0},
        [](std::size_t sum, const Ref<Texture2D>& texture) { return sum + heldBytes(*texture); });
    return !running || held == 0 || held + bytes <= kMaxWaitingUploadBytes;
  });
}

}  // namespace

ResourceMgr::ResourceMgr() : resources_(create<DynamicArray>()) { setTimerInterval(0.05f); }

ResourceMgr::~ResourceMgr() {
  waitForBackgroundLoading();
  TimerQueue::shared().cancel(this, kHeapGiveBack);
}

void ResourceMgr::setResList(const ResEntry* list, int count) {
  resList_ = list;
  resListCount_ = list ? count : 0;
}

// --- Batches ---------------------------------------------------------------

void ResourceMgr::initLoading() {
  waitForBackgroundLoading();
  loadQueue_.clear();
  loaded_ = 0;
  failed_ = 0;
  {
    std::lock_guard<std::mutex> lock(failuresMutex_);
    firstFailure_.clear();
  }
  loadCount_ = 0;
  drawnAtOnce_.clear();
  stopTimer();
}

void ResourceMgr::addResourceToLoadQueue(int id) {
  if (hasResource(id)) {
    reportAssertion("Resource already loaded");
  }
  loadQueue_.push_back(id);
  loadCount_ = static_cast<int>(loadQueue_.size());
}

std::vector<int> ResourceMgr::packIds(const int* pack) const {
  std::vector<int> ids;
  if (pack == nullptr) {
    reportAssertion();
    return ids;
  }
  for (const int* p = pack; *p != RESOURCE_PACK_END; ++p) {
    ids.push_back(*p);
  }
  return ids;
}

void ResourceMgr::markDrawnAtOnce(const int* ids) {
  const std::vector<int> marked = packIds(ids);
  drawnAtOnce_.insert(drawnAtOnce_.end(), marked.begin(), marked.end());
}

bool ResourceMgr::isDrawnAtOnce(int id) const {
  return std::find(drawnAtOnce_.begin(), drawnAtOnce_.end(), id) != drawnAtOnce_.end();
}

void ResourceMgr::loadPack(const int* pack) {
  for (int id : packIds(pack)) {
    if (hasResource(id)) {
      reportAssertion("Resource ID " + std::to_string(id) + " is trying to load twice");
    } else {
      addResourceToLoadQueue(id);
    }
  }
}

void ResourceMgr::startLoading() {
  waitForBackgroundLoading();
  {
    std::lock_guard<std::mutex> lock(uploadsMutex_);
    batchRunning_ = true;
    batchPaced_ = paced_;
    publishedBytes_ = allowedBytes_ = 0;
    allPublished_ = false;
  }
  std::vector<bool> drawnAtOnce;
  for (int id : loadQueue_) drawnAtOnce.push_back(isDrawnAtOnce(id));
  queueLoadedDrawnAtOnce();
  loadingThread_ = std::thread(&ResourceMgr::runBatch, this, loadQueue_, std::move(drawnAtOnce));
}

// A picture loaded before the batch (a box's cover, loaded where the level
// was chosen) that the next screen draws at once and that still waits for
// its first drawing goes with the batch as the batch's own do.
void ResourceMgr::queueLoadedDrawnAtOnce() {
  std::lock_guard<std::mutex> lock(uploadsMutex_);
  for (int id : drawnAtOnce_) {
    if (std::find(loadQueue_.begin(), loadQueue_.end(), id) != loadQueue_.end()) continue;
    Ref<Texture2D> texture = refCast<Texture2D>(ResourceMgr::getResource(id));
    const auto queued = [&texture](const Ref<Texture2D>& t) { return t.get() == texture.get(); };
    if (!texture || !texture->readsPixelsAtUpload() || texture->name() != Texture2D::kNoName ||
        texture->partlyUploaded() || std::any_of(uploads_.begin(), uploads_.end(), queued)) {
      continue;
    }
    uploads_.push_back(std::move(texture));
  }
}

void ResourceMgr::finishBackgroundLoading() {
  std::unique_lock<std::mutex> lock(uploadsMutex_);
  batchPaced_ = false;  // the rest of a paced batch goes at once
  uploadsChanged_.notify_all();
  while (batchRunning_) {
    uploadsChanged_.wait(lock, [this] {
      return !batchRunning_ ||
             nextUpload(uploads_, uploads_.size(), allPublished_) < uploads_.size();
    });
    lock.unlock();
    uploadLoadedTextures();
    lock.lock();
  }
  lock.unlock();
  waitForBackgroundLoading();
  uploadLoadedTextures();
}

void ResourceMgr::waitForBackgroundLoading() {
  if (loadingThread_.joinable()) {
    // Waiting here, this thread takes no uploads: the batch must not wait
    // for them (it only makes pictures now; finishBackgroundLoading has
    // taken them all as they came).
    std::lock_guard<std::mutex> lock(uploadsMutex_);
    batchRunning_ = false;
    uploadsChanged_.notify_all();
  }
  if (loadingThread_.joinable()) {
    loadingThread_.join();
  }
}

// A resource the batch has prepared and not yet published, with those of
// its textures that go to GL when it is.
struct ResourceMgr::PreparedResource {
  Ref<Object> object;
  std::vector<Ref<Texture2D>> uploads;
  std::size_t paceBytes = 0;  // what it counts for in a paced batch
  int id = 0;
  bool last = false;
};

// The background batch. It works on its own copy of the queue, so the main
// thread may start queuing the next batch while this one runs. A resource
// whose last step must run on the main thread is finished there, before its
// own and the batch's delegate calls, which follow it in the queue.
//
// A paced batch that may not publish yet prepares the next resources ahead,
// about a frame's bytes of them, so that it decodes while the main thread
// uploads and draws; it publishes them in queue order all the same, so what
// a frame sees still depends only on its number. A batch that is not paced
// publishes each resource as soon as it is prepared.
void ResourceMgr::runBatch(std::vector<int> ids, std::vector<bool> drawnAtOnce) {
  std::deque<PreparedResource> ahead;
  std::size_t aheadBytes = 0;
  std::size_t next = 0;
  while (next < ids.size() || !ahead.empty()) {
    if (next < ids.size() && (ahead.empty() || mayPrepareAhead(aheadBytes))) {
      Ref<Object> object = prepareResource(ids[next]);
      std::vector<Ref<Texture2D>> uploads = takePreparedUploads(drawnAtOnce[next]);
      const std::size_t bytes = paceBytes(uploads);
      aheadBytes += bytes;
      ahead.push_back({std::move(object), std::move(uploads), bytes, ids[next], next + 1 == ids.size()});
      ++next;
      continue;
    }
    waitForPace();
    aheadBytes -= ahead.front().paceBytes;
    publishPrepared(ahead.front());
    ahead.pop_front();
  }
  if (ids.empty()) {
    std::lock_guard<std::mutex> lock(uploadsMutex_);
    allPublished_ = true;
    uploadsChanged_.notify_all();
  }
  waitForUploads();
  postAllResourcesLoaded();
  endBatch();
}

void ResourceMgr::publishPrepared(PreparedResource& prepared) {
  if (Ref<DeferredResource> step = refCast<DeferredResource>(prepared.object)) {
    postFinish(step, prepared.id);
  } else {
    storeResource(prepared.object, prepared.id);
    if (countLoaded(prepared.object, prepared.id)) {
      postResourceLoaded(prepared.id);
    }
  }
  std::unique_lock<std::mutex> lock(uploadsMutex_);
  for (Ref<Texture2D>& texture : prepared.uploads) {
    if (!batchPaced_) {
      waitForRoomToUpload(lock, uploadsChanged_, uploads_, batchRunning_, heldBytes(*texture));
    }
    uploads_.push_back(std::move(texture));
  }
  publishedBytes_ += prepared.paceBytes;
  // With the last bytes, so that a paced frame sees both at once.
  allPublished_ = prepared.last;
  uploadsChanged_.notify_all();
}

bool ResourceMgr::mayPrepareAhead(std::size_t aheadBytes) {
  std::lock_guard<std::mutex> lock(uploadsMutex_);
  return batchPaced_ && batchRunning_ && publishedBytes_ >= allowedBytes_ &&
         aheadBytes < kFramesPreparedAhead * paceStepBytes_;
}

void ResourceMgr::waitForPace() {
  std::unique_lock<std::mutex> lock(uploadsMutex_);
  uploadsChanged_.wait(
      lock, [this] { return !batchPaced_ || !batchRunning_ || publishedBytes_ < allowedBytes_; });
}

// A paced batch waits as long as it takes: the main thread uploads some
// every frame. Otherwise the wait ends when no upload has been taken for a
// while, as the wait for room does.
void ResourceMgr::waitForUploads() {
  std::unique_lock<std::mutex> lock(uploadsMutex_);
  while (batchRunning_ && !uploads_.empty()) {
    if (batchPaced_) {
      uploadsChanged_.wait(lock);
    } else if (uploadsChanged_.wait_for(lock, kLongestUploadWait) == std::cv_status::timeout) {
      return;
    }
  }
}

// The batch publishes while this thread uploads what was published before
// the frame (so that what a frame uploads depends only on its number).
void ResourceMgr::paceBackgroundLoading(std::size_t bytes) {
  std::unique_lock<std::mutex> lock(uploadsMutex_);
  const std::size_t due = uploads_.size();
  // Whether the pictures read from their files may go is decided with `due`:
  // the batch may publish its last resource while this frame uploads.
  const bool readersGo = !batchRunning_ || allPublished_;
  allowedBytes_ = publishedBytes_ + bytes;
  paceStepBytes_ = bytes;
  uploadsChanged_.notify_all();
  lock.unlock();
  uploadWhile([bytes](std::size_t done) { return done < bytes; }, due, readersGo);
  if (!loadingThread_.joinable()) return;
  lock.lock();
  // The batch publishes up to the mark; once it has published every id it
  // ends only when every upload is done, which the uploads of the frames
  // decide.
  uploadsChanged_.wait(
      lock, [this] { return !batchRunning_ || publishedBytes_ >= allowedBytes_ || allPublished_; });
  const bool ends = allPublished_ && uploads_.empty();
  lock.unlock();
  if (ends || !batchRunning_) waitForBackgroundLoading();
}

void ResourceMgr::endBatch() {
  std::lock_guard<std::mutex> lock(uploadsMutex_);
  batchRunning_ = false;
  uploadsChanged_.notify_all();
}

// --- Uploads -------------------------------------------------------------------

void ResourceMgr::queueUpload(Texture2D* texture) { preparedUploads.emplace_back(texture); }

void ResourceMgr::handOverPreparedUploads(int id) {
  std::vector<Ref<Texture2D>> textures = takePreparedUploads(isDrawnAtOnce(id));
  if (textures.empty()) return;
  std::lock_guard<std::mutex> lock(uploadsMutex_);
  for (Ref<Texture2D>& texture : textures) uploads_.push_back(std::move(texture));
  uploadsChanged_.notify_all();
}

// A texture waiting for its upload is not a holder: the freed resource
// leaves the list, and so does any texture that only the list still holds
// (a freed font's).
void ResourceMgr::letGoOfUploads(const Object* freed) {
  std::lock_guard<std::mutex> lock(uploadsMutex_);
  std::erase_if(uploads_, [freed](const Ref<Texture2D>& texture) {
    return texture.get() == freed || texture->retainCount() == 1;
  });
  uploadsChanged_.notify_all();
}

void ResourceMgr::uploadLoadedTextures() {
  uploadWhile([](std::size_t) { return true; }, SIZE_MAX);
}

void ResourceMgr::uploadLoadedTexturesFor(std::chrono::steady_clock::duration time) {
  const auto end = std::chrono::steady_clock::now() + time;
  uploadWhile([end](std::size_t) { return std::chrono::steady_clock::now() < end; }, SIZE_MAX);
}

// A step at a time (a texture, or a band of rows of one read from its file),
// so that the batch, waiting for room, goes on as soon as each is uploaded.
// A texture stays in the list until it is wholly uploaded, so that the batch
// never sees the list empty before then. Only this thread takes textures out
// of the list; the batch adds them at its end.
void ResourceMgr::uploadWhile(const std::function<bool(std::size_t)>& goOn, std::size_t due,
                              std::optional<bool> readersGo) {
  std::size_t done = 0;
  while (due > 0 && goOn(done)) {
    Ref<Texture2D> texture;
    std::size_t at = 0;
    {
      std::lock_guard<std::mutex> lock(uploadsMutex_);
      due = std::min(due, uploads_.size());
      // Pictures read from their files at the upload wait for the batch's
      // last resource: their storage is made while no other picture is
      // being decoded, as it would be at their first drawing.
      at = nextUpload(uploads_, due, readersGo.value_or(!batchRunning_ || allPublished_));
      if (at == due) break;
      // Freed (or dropped by its loader) before its upload: the list's
      // reference is the last.
      if (uploads_[at]->retainCount() > 1) texture = uploads_[at];
    }
    if (texture) done += texture->uploadPart(kUploadStepBytes);
    std::lock_guard<std::mutex> lock(uploadsMutex_);
    if (!texture || !texture->partlyUploaded()) {
      uploads_.erase(uploads_.begin() + static_cast<std::ptrdiff_t>(at));
      --due;
    }
    uploadsChanged_.notify_all();
  }
}

bool ResourceMgr::loadQueuedResource(int id) { return countLoaded(loadResource(id), id); }

bool ResourceMgr::countLoaded(const Object* resource, int id) {
  if (resource != nullptr) {
    ++loaded_;
    return true;
  }
  reportAssertion("Resource ID " + std::to_string(id) + " failed to load");
  std::lock_guard<std::mutex> lock(failuresMutex_);
  if (failed_++ == 0) {
    const bool known =
        resList_ != nullptr && id >= 0 && id < resListCount_ && resList_[id].path != nullptr;
    firstFailure_ = "id " + std::to_string(id);
    if (known) firstFailure_ += std::string(" (") + resList_[id].path + ")";
  }
  return false;
}

void ResourceMgr::postFinish(const Ref<DeferredResource>& step, int id) {
  std::weak_ptr<int> alive = alive_;
  MainThreadQueue::shared().post([this, alive, step, id] {
    if (alive.expired()) {
      return;
    }
    Ref<Object> resource = step->finish();
    handOverPreparedUploads(id);
    storeResource(resource, id);
    if (countLoaded(resource, id) && resourcesDelegate_ != nullptr) {
      resourcesDelegate_->resourceLoaded(id);
    }
  });
}

void ResourceMgr::logFailedResources() const {
  std::lock_guard<std::mutex> lock(failuresMutex_);
  const int failed = failed_;
  if (failed > 0) {
    Log::warning(std::to_string(failed) + (failed == 1 ? " resource" : " resources") +
                 " failed to load; the first: " + firstFailure_);
  }
}

void ResourceMgr::postResourceLoaded(int id) {
  std::weak_ptr<int> alive = alive_;
  MainThreadQueue::shared().post([this, alive, id] {
    if (!alive.expired() && resourcesDelegate_ != nullptr) {
      resourcesDelegate_->resourceLoaded(id);
    }
  });
}

void ResourceMgr::postAllResourcesLoaded() {
  std::weak_ptr<int> alive = alive_;
  MainThreadQueue::shared().post([this, alive] {
    if (alive.expired()) {
      return;
    }
    logFailedResources();
    giveFreeHeapBackLater();
    if (resourcesDelegate_ != nullptr) {
      resourcesDelegate_->allResourcesLoaded();
    }
  });
}

// What the batch freed is given back once, after the last of batches that
// end close together (a level's loading after the start-up's).
void ResourceMgr::giveFreeHeapBackLater() {
  TimerQueue& timers = TimerQueue::shared();
  timers.cancel(this, kHeapGiveBack);
  timers.schedule(this, kHeapGiveBack, kHeapGiveBackDelay, [] { giveFreeHeapBack(); });
}

void ResourceMgr::loadImmediately() {
  waitForBackgroundLoading();
  for (int id : loadQueue_) {
    loadQueuedResource(id);
  }
  logFailedResources();
}

// One id per tick. An id that fails is counted and passed over, so a failing
// file cannot hold the timer for ever.
void ResourceMgr::update() {
  const int next = loaded_ + failed_;
  if (next < static_cast<int>(loadQueue_.size())) {
    const int id = loadQueue_[static_cast<size_t>(next)];
    if (loadQueuedResource(id) && resourcesDelegate_ != nullptr) {
      resourcesDelegate_->resourceLoaded(id);
    }
  }
  if (loaded_ + failed_ >= static_cast<int>(loadQueue_.size())) {
    stopTimer();
    logFailedResources();
    giveFreeHeapBackLater();
    if (resourcesDelegate_ != nullptr) {
      resourcesDelegate_->allResourcesLoaded();
    }
  }
}

int ResourceMgr::getPercentLoaded() const {
  const int count = loadCount_;
  if (count == 0) {
    return 100;
  }
  return (loaded_ + failed_) * 100 / count;
}

// --- Look-ups ----------------------------------------------------------------

bool ResourceMgr::hasResource(int id) {
  if (id < 0) {
    reportAssertion();
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(resourcesMutex_);
    if (id >= resources_->count()) {
      return false;
    }
  }
  // Callers pass the stored row's id (already mapped to the screen and the
  // language): a subclass's mapping of look-ups must not apply a second time.
  return static_cast<bool>(ResourceMgr::getResource(id));
}

Ref<Object> ResourceMgr::getResource(int id) {
  std::lock_guard<std::mutex> lock(resourcesMutex_);
  if (id < 0 || id >= resources_->count()) {
    reportAssertion();
    return nullptr;
  }
  return resources_->objectAtIndex(id);
}

void ResourceMgr::storeResource(Object* object, int id) {
  std::lock_guard<std::mutex> lock(resourcesMutex_);
  resources_->setObjectAt(object, id);
}

std::optional<std::string> ResourceMgr::getString(StringID stringId) {
  Ref<Strings> table = refCast<Strings>(getResource(stringId >> 16));
  if (!table) {
    reportAssertion();
    return std::nullopt;
  }
  return table->getString(stringId & 0xFFFF);
}

int ResourceMgr::getResourceIDFromPath(const std::string& path) const {
  if (resList_ == nullptr) {
    reportAssertion();
    return -1;
  }
  for (int id = 0; id < resListCount_; ++id) {
    if (resList_[id].path != nullptr && path == resList_[id].path) {
      return id;
    }
  }
  return -1;
}

// --- Freeing -----------------------------------------------------------------

void ResourceMgr::freeResource(int id) {
  if (!hasResource(id)) {
    return;
  }
  Ref<Object> dropped;  // released after the lock, in case its destructor is slow
  {
    std::lock_guard<std::mutex> lock(resourcesMutex_);
    dropped = resources_->objectAtIndex(id);
    resources_->unsetObjectAtIndex(id);
  }
  letGoOfUploads(dropped.get());
  // The array's reference is gone and `dropped` holds one: any count above 1
  // is somebody else's.
  const int holders = dropped ? dropped->retainCount() : 0;
  if (holders >= 2) {
    const char* path = id < resListCount_ && resList_[id].path ? resList_[id].path : "";
    reportAssertion("Resource ID: " + std::to_string(id) + " (" + path +
                    ") not freed because retainCount = " + std::to_string(holders));
  }
}

bool ResourceMgr::hasPack(const int* pack) {
  const std::vector<int> ids = packIds(pack);
  return std::all_of(ids.begin(), ids.end(), [this](int id) { return hasResource(id); });
}

void ResourceMgr::freePack(const int* pack) {
  const std::vector<int> ids = packIds(pack);
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (hasResource(*it)) {
      freeResource(*it);
    }
  }
}
