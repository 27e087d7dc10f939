#include "tillerkit/core/ResourceMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/MainThreadQueue.h"
#include "platform/PngWriter.h"
#include "platform/TimerQueue.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/BinaryData.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// Records the delegate calls, and whether each came on the test's thread.
class RecordingDelegate : public ResourceMgrDelegate {
public:
  explicit RecordingDelegate(ResourceMgr& mgr) : mgr_(mgr) {}
  void resourceLoaded(int id) override { record(std::to_string(id)); }
  void allResourcesLoaded() override { record("all"); }

  std::vector<std::string> events;
  std::vector<int> percents;
  bool allOnMainThread = true;

private:
  void record(const std::string& event) {
    events.push_back(event);
    percents.push_back(mgr_.getPercentLoaded());
    allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread_;
  }
  ResourceMgr& mgr_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

enum Row {
  A_BIN,
  B_BIN,
  MISSING,
  STRINGS,
  NESTED,
  UNKNOWN_TYPE,
  FONT,
  PICTURE,
  OTHER_PICTURE,
  BROKEN_XML,
  RAW_PICTURE,
  BIG_PICTURE,
  TABLE_ROWS,
};

const ResEntry kTable[TABLE_ROWS] = {
    {"a.bin", RESOURCE_TYPE_BINARY, nullptr},
    {"b.bin", RESOURCE_TYPE_BINARY, nullptr},
    {"missing.bin", RESOURCE_TYPE_BINARY, nullptr},
    {"strings.xml", RESOURCE_TYPE_STRINGS, nullptr},
    {"sub/e.bin", RESOURCE_TYPE_BINARY, nullptr},
    {"a.bin", 9, nullptr},
    {"a.bin", RESOURCE_TYPE_FONT, nullptr},
    {"p.png", RESOURCE_TYPE_IMAGE, "<info format='0' fileFormat='0'/>"},
    {"p.png", RESOURCE_TYPE_IMAGE, "<info format='0' fileFormat='0'/>"},
    {"broken.xml", RESOURCE_TYPE_STRINGS, nullptr},
    {"p.raw", RESOURCE_TYPE_IMAGE, "<info format='0' fileFormat='4'/>"},
    {"big.raw", RESOURCE_TYPE_IMAGE, "<info format='0' fileFormat='4'/>"},
};

class ResourceMgrTest : public ::testing::Test {
protected:
  ResourceMgrTest() {
    ResourceMgr::setResourceFolder(folder);
    write("a.bin", "A");
    write("b.bin", "B");
    write("sub/e.bin", "E");
    const std::vector<uint8_t> picture =
        makeRawTextureFile(2, 2, PIXEL_FORMAT_RGBA8888, std::vector<uint8_t>(16, 0x80));
    write("p.raw", std::string(picture.begin(), picture.end()));
    writePng(folder + "/p.png", RgbaImage(2, 2));
    write("strings.xml",
          "<strings locales='en,ru'><s><en>Play</en><ru>Играть</ru></s>"
          "<s><en>Quit</en><ru>Выход</ru></s></strings>");
    write("broken.xml", "<strings locales='en'><s><en>Play</en></s>");
    // 1 MiB of pixels: two steps of upload.
    const std::vector<uint8_t> big =
        makeRawTextureFile(512, 512, PIXEL_FORMAT_RGBA8888, std::vector<uint8_t>(1 << 20, 0x40));
    write("big.raw", std::string(big.begin(), big.end()));
    std::ofstream(dir.file("outside.bin")) << "secret";
    mgr->setResList(kTable, TABLE_ROWS);
    mgr->setResourcesDelegate(&delegate);
    MainThreadQueue::shared().drain();
  }
  ~ResourceMgrTest() override {
    mgr->waitForBackgroundLoading();
    MainThreadQueue::shared().drain();
    mgr->setResourcesDelegate(nullptr);
    ResourceMgr::setResourceFolder("");
  }

  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(folder + "/" + name).parent_path());
    std::ofstream(folder + "/" + name, std::ios::binary) << text;
  }

  void queue(std::vector<int> pack) {
    pack.push_back(RESOURCE_PACK_END);
    mgr->initLoading();
    mgr->loadPack(pack.data());
  }

  // Loads the ids at once, outside any batch the test looks at.
  void loadNow(std::vector<int> pack) {
    queue(std::move(pack));
    mgr->loadImmediately();
  }

  TempDir dir;
  std::string folder = dir.file("resources");
  Ref<ResourceMgr> mgr = create<ResourceMgr>();
  RecordingDelegate delegate{*mgr};
};

TEST_F(ResourceMgrTest, AnEmptyPackQueuesNothingAndItsBatchStillEnds) {
  queue({});
  EXPECT_EQ(mgr->loadCount(), 0);
  EXPECT_EQ(mgr->getPercentLoaded(), 100);
  mgr->startLoading();
  mgr->waitForBackgroundLoading();
  MainThreadQueue::shared().drain();
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"all"}));
}

TEST_F(ResourceMgrTest, BackgroundBatchReportsOnTheMainThreadAndEndsDespiteAFailure) {
  AssertionCapture reports;
  queue({A_BIN, MISSING, STRINGS, B_BIN});
  mgr->startLoading();
  mgr->waitForBackgroundLoading();
  EXPECT_TRUE(delegate.events.empty()) << "calls wait for the main thread's queue";

  MainThreadQueue::shared().drain();
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"0", "3", "1", "all"}));
  EXPECT_TRUE(delegate.allOnMainThread);
  EXPECT_EQ(mgr->loadedCount(), 3);
  EXPECT_EQ(mgr->failedCount(), 1);
  EXPECT_EQ(mgr->getPercentLoaded(), 100);
  EXPECT_FALSE(mgr->hasResource(MISSING));
  EXPECT_EQ(refCast<BinaryData>(mgr->getResource(B_BIN))->bytes, (std::vector<uint8_t>{'B'}));
  const std::vector<std::string> messages = reports.messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Resource ID 2 failed to load"),
            messages.end());
}

// Loaded pictures are handed to GL at the main thread's next turn, not at
// their first drawing, so that their pixels are freed; one freed before that
// is not kept for it (nor counted as held elsewhere). A raw file's texture,
// which holds no pixels, waits for its first drawing.
TEST_F(ResourceMgrTest, LoadedTexturesAreUploadedAtTheNextHandOverUnlessFreedBefore) {
  GLRecorder recorder;
  ScopedGL scoped{recorder};
  AssertionCapture reports;
  loadNow({PICTURE, OTHER_PICTURE, RAW_PICTURE});
  Texture2D* kept = refCast<Texture2D>(mgr->getResource(PICTURE)).get();
  Texture2D* raw = refCast<Texture2D>(mgr->getResource(RAW_PICTURE)).get();
  mgr->freeResource(OTHER_PICTURE);
  EXPECT_EQ(reports.count(), 0) << "the waiting upload is no holder";
  EXPECT_EQ(kept->name(), Texture2D::kNoName);

  mgr->uploadLoadedTextures();
  EXPECT_NE(kept->name(), Texture2D::kNoName);
  EXPECT_EQ(recorder.count("texImage2D"), 1);
  EXPECT_EQ(raw->name(), Texture2D::kNoName);
  EXPECT_NE(raw->getName(), Texture2D::kNoName);
  EXPECT_EQ(recorder.count("texImage2D"), 2);

  // A background batch's pictures are uploaded while the main thread waits
  // for it, before any delegate call.
  mgr->freeResource(PICTURE);
  queue({PICTURE});
  mgr->startLoading();
  mgr->finishBackgroundLoading();
  EXPECT_NE(refCast<Texture2D>(mgr->getResource(PICTURE))->name(), Texture2D::kNoName);
  EXPECT_TRUE(delegate.events.empty());
}

// A paced batch (a run at the fixed step) goes on a part each frame, so that
// the loading screen keeps drawing: what each frame publishes depends only on
// the bytes, and the end comes once every picture is uploaded. A picture
// read from its file at the upload goes with the batch only when the next
// screen draws it at once: after the batch's last resource, in bands over
// several frames; the others wait for their first drawing.
TEST_F(ResourceMgrTest, APacedBatchPublishesAPartEachFrameAndEndsWithItsPicturesUploaded) {
  GLRecorder recorder;
  ScopedGL scoped{recorder};
  mgr->setLoadingPaced(true);
  queue({A_BIN, B_BIN, STRINGS, RAW_PICTURE, BIG_PICTURE});
  const int drawnAtOnce[] = {BIG_PICTURE, RESOURCE_PACK_END};
  mgr->markDrawnAtOnce(drawnAtOnce);
  mgr->startLoading();
  std::vector<std::vector<std::string>> frames;
  std::vector<bool> bigUploaded;
  while (frames.size() < 10 && (delegate.events.empty() || delegate.events.back() != "all")) {
    const std::size_t before = delegate.events.size();
    mgr->paceBackgroundLoading(2 * ResourceMgr::kLeastResourceBytes);
    MainThreadQueue::shared().drain();
    frames.emplace_back(delegate.events.begin() + static_cast<std::ptrdiff_t>(before),
                        delegate.events.end());
    Ref<Texture2D> big = refCast<Texture2D>(mgr->getResource(BIG_PICTURE));
    bigUploaded.push_back(big && big->name() != Texture2D::kNoName);
  }
  using Events = std::vector<std::string>;
  EXPECT_EQ(frames, (std::vector<Events>{{"0", "1"}, {"3", "10"}, {"11"}, {}, {"all"}}));
  EXPECT_EQ(bigUploaded, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(recorder.count("texSubImage2D"), 2) << "in two bands, one a frame";
  EXPECT_EQ(refCast<Texture2D>(mgr->getResource(RAW_PICTURE))->name(), Texture2D::kNoName);
}

// A frame uploads the pictures read from their files at the upload only when
// the batch had published its last resource as the frame began: the batch,
// publishing it while the frame uploads another picture, leaves them for
// the next frame all the same, so that a run at the fixed step draws the
// same frames each time, however the two threads meet.
TEST_F(ResourceMgrTest,
       APacedFrameLeavesThePicturesReadAtTheUploadToTheNextWhenTheLastComesDuringIt) {
  // Waits, as the frame uploads its first texture, until the batch has
  // published the last resource.
  struct PublishingDuringTheUpload : GLRecorder {
    explicit PublishingDuringTheUpload(ResourceMgr& mgr) : mgr(mgr) {}
    void texImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                    GLint border, GLenum format, GLenum type, const void* pixels) override {
      if (waitForTheLast) {
        waitForTheLast = false;
        while (mgr.loadedCount() < 4) std::this_thread::yield();
      }
      GLRecorder::texImage2D(target, level, internalformat, width, height, border, format, type,
                             pixels);
    }
    ResourceMgr& mgr;
    bool waitForTheLast = false;
  };
  PublishingDuringTheUpload recorder{*mgr};
  ScopedGL scoped{recorder};
  mgr->setLoadingPaced(true);
  // The frames publish the picture read at the upload, then one that holds
  // its pixels with another, then the last.
  queue({BIG_PICTURE, PICTURE, B_BIN, A_BIN});
  const int drawnAtOnce[] = {BIG_PICTURE, RESOURCE_PACK_END};
  mgr->markDrawnAtOnce(drawnAtOnce);
  mgr->startLoading();
  std::vector<int> bands;
  for (int frame = 1; frame <= 6; ++frame) {
    recorder.waitForTheLast = frame == 3;
    mgr->paceBackgroundLoading(2 * ResourceMgr::kLeastResourceBytes);
    MainThreadQueue::shared().drain();
    bands.push_back(recorder.count("texSubImage2D"));
  }
  EXPECT_EQ(bands, (std::vector<int>{0, 0, 0, 1, 2, 2}))
      << "the bands from the frame after the last";
  EXPECT_EQ(delegate.events.back(), "all");
}

// A picture loaded before the batch (a box's cover, loaded where its level
// was chosen) that the next screen draws at once goes with the batch too,
// so that the screen's first frame does not read it from its file; one
// that is not marked still waits for its first drawing.
TEST_F(ResourceMgrTest, APictureLoadedBeforeTheBatchAndDrawnAtOnceGoesWithTheBatch) {
  GLRecorder recorder;
  ScopedGL scoped{recorder};
  loadNow({BIG_PICTURE, RAW_PICTURE});
  mgr->setLoadingPaced(true);
  queue({A_BIN});
  const int drawnAtOnce[] = {BIG_PICTURE, RESOURCE_PACK_END};
  mgr->markDrawnAtOnce(drawnAtOnce);
  mgr->startLoading();
  for (int frame = 0; frame < 10 && (delegate.events.empty() || delegate.events.back() != "all");
       ++frame) {
    mgr->paceBackgroundLoading(2 * ResourceMgr::kLeastResourceBytes);
    MainThreadQueue::shared().drain();
  }
  ASSERT_EQ(delegate.events, (std::vector<std::string>{"0", "all"}));
  EXPECT_NE(refCast<Texture2D>(mgr->getResource(BIG_PICTURE))->name(), Texture2D::kNoName);
  EXPECT_EQ(refCast<Texture2D>(mgr->getResource(RAW_PICTURE))->name(), Texture2D::kNoName);
}

// While its frames do not let it publish, a paced batch prepares the next
// resources ahead, about four frames' bytes of them, so that loading goes on
// while the main thread uploads and draws; it still publishes in queue order.
TEST_F(ResourceMgrTest, APacedBatchPreparesFourFramesWorthAheadOfWhatItMayPublish) {
  std::mutex mutex;
  std::condition_variable changed;
  int prepared = 0;
  ResourceMgr::registerLoader(RESOURCE_TYPE_FONT, [&](ResourceMgr&, const std::string&, XMLNode*) {
    std::lock_guard<std::mutex> lock(mutex);
    ++prepared;
    changed.notify_all();
    return Ref<Object>(create<BinaryData>(std::vector<uint8_t>{static_cast<uint8_t>(prepared)}));
  });
  mgr->setLoadingPaced(true);
  mgr->initLoading();
  for (int i = 0; i < 12; ++i) mgr->addResourceToLoadQueue(FONT);
  mgr->startLoading();
  // A frame of two resources' bytes: two published, eight more prepared.
  mgr->paceBackgroundLoading(2 * ResourceMgr::kLeastResourceBytes);
  {
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return prepared == 10; }))
        << prepared << " prepared";
  }
  EXPECT_EQ(mgr->loadedCount(), 2);
  while (delegate.events.empty() || delegate.events.back() != "all") {
    mgr->paceBackgroundLoading(2 * ResourceMgr::kLeastResourceBytes);
    MainThreadQueue::shared().drain();
  }
  ResourceMgr::registerLoader(RESOURCE_TYPE_FONT, nullptr);
  std::vector<std::string> expected(12, "6");
  expected.push_back("all");
  EXPECT_EQ(delegate.events, expected);
  EXPECT_EQ(refCast<BinaryData>(mgr->getResource(FONT))->bytes, std::vector<uint8_t>{12})
      << "the last prepared is the last stored";
}

// Without GULPO_LOG=debug the assertion reports stay quiet: the log still
// says that something failed, and where a file does not parse.
TEST_F(ResourceMgrTest, FailuresAreSummedUpInOneWarningNamingTheFirst) {
  AssertionCapture reports;
  ::testing::internal::CaptureStderr();
  loadNow({A_BIN, MISSING, BROKEN_XML});
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("gulpo: warning: XML parse error in broken.xml: "), std::string::npos) << log;
  EXPECT_NE(log.find("gulpo: warning: 2 resources failed to load; the first: id 2 (missing.bin)\n"),
            std::string::npos)
      << log;
  EXPECT_FALSE(mgr->hasResource(BROKEN_XML));

  ::testing::internal::CaptureStderr();
  loadNow({B_BIN});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "")
      << "a batch without failures says nothing";
}

TEST_F(ResourceMgrTest, TimerPathLoadsOneIdPerTickAndPassesOverAFailure) {
  AssertionCapture reports;
  ManualClock clock;
  TimerQueue timers(&clock);
  mgr->setTimerQueue(&timers);
  queue({A_BIN, MISSING, B_BIN});
  mgr->startTimer();
  EXPECT_TRUE(mgr->isBusy());
  std::vector<int> percents;
  for (int tick = 0; tick < 4; ++tick) {
    clock.advance(0.06);
    timers.runDue();
    percents.push_back(mgr->getPercentLoaded());
  }
  EXPECT_EQ(percents, (std::vector<int>{33, 66, 100, 100}));
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"0", "1", "all"}));
  EXPECT_FALSE(mgr->isBusy());
  EXPECT_EQ(mgr->failedCount(), 1);
}

TEST_F(ResourceMgrTest, APackHoldingALoadedIdQueuesOnlyTheOthers) {
  loadNow({A_BIN});
  AssertionCapture reports;
  queue({A_BIN, B_BIN});
  EXPECT_EQ(reports.messages(), (std::vector<std::string>{"Resource ID 0 is trying to load twice"}));
  EXPECT_EQ(mgr->loadCount(), 1);
}

TEST_F(ResourceMgrTest, FreePackFreesLastToFirstAndSkipsWhatIsNotLoaded) {
  loadNow({A_BIN, B_BIN, NESTED});
  // Held elsewhere, so that each free is reported, in the order of freeing.
  Ref<Object> heldA = mgr->getResource(A_BIN);
  Ref<Object> heldNested = mgr->getResource(NESTED);
  AssertionCapture reports;
  const int pack[] = {A_BIN, MISSING, B_BIN, NESTED, RESOURCE_PACK_END};
  mgr->freePack(pack);
  EXPECT_EQ(reports.messages(),
            (std::vector<std::string>{
                "Resource ID: 4 (sub/e.bin) not freed because retainCount = 2",
                "Resource ID: 0 (a.bin) not freed because retainCount = 2"}));
  for (int id : {A_BIN, B_BIN, NESTED}) {
    EXPECT_FALSE(mgr->hasResource(id)) << id;
  }
}

TEST_F(ResourceMgrTest, NamesLeavingTheResourceFolderAreRefused) {
  const std::string absolute = dir.file("outside.bin");
  for (const std::string& path : {std::string("../outside.bin"), std::string("sub/../../outside.bin"),
                                  absolute}) {
    AssertionCapture reports;
    const ResEntry row[] = {{path.c_str(), RESOURCE_TYPE_BINARY, nullptr}};
    mgr->setResList(row, 1);
    EXPECT_FALSE(mgr->loadResource(0)) << path;
    EXPECT_FALSE(ResourceMgr::getBundleFile(path)) << path;
    EXPECT_GE(reports.count(), 2) << path;
  }
}

TEST_F(ResourceMgrTest, UnknownAndUnregisteredTypesFailUntilALoaderIsRegistered) {
  // The registry is process-wide: start from no font loader whatever ran before.
  ResourceMgr::registerLoader(RESOURCE_TYPE_FONT, nullptr);
  {
    AssertionCapture reports;
    EXPECT_FALSE(mgr->loadResource(UNKNOWN_TYPE));
    EXPECT_FALSE(mgr->loadResource(FONT));
    EXPECT_EQ(reports.count(), 2);
  }
  ResourceMgr::registerLoader(RESOURCE_TYPE_FONT, [](ResourceMgr&, const std::string& path, XMLNode*) {
    return Ref<Object>(create<BinaryData>(std::vector<uint8_t>(path.begin(), path.end())));
  });
  Ref<BinaryData> font = refCast<BinaryData>(mgr->loadResource(FONT));
  ResourceMgr::registerLoader(RESOURCE_TYPE_FONT, nullptr);
  ASSERT_TRUE(font);
  EXPECT_EQ(std::string(font->bytes.begin(), font->bytes.end()), "a.bin");
}

TEST_F(ResourceMgrTest, GetStringSplitsTheStringIdAndAnswersInTheCurrentLocale) {
  loadNow({STRINGS});
  setCurrentLocale("ru");
  EXPECT_EQ(mgr->getString(STRINGS << 16 | 1), "Выход");
  setCurrentLocale("en");
  EXPECT_EQ(mgr->getString(STRINGS << 16), "Play");
  AssertionCapture reports;
  EXPECT_EQ(mgr->getString(A_BIN << 16), std::nullopt) << "not a loaded string table";
  EXPECT_EQ(reports.count(), 1);
}

TEST_F(ResourceMgrTest, FindsARowByItsPath) {
  EXPECT_EQ(mgr->getResourceIDFromPath("strings.xml"), STRINGS);
  EXPECT_EQ(mgr->getResourceIDFromPath("nothing.bin"), -1);
}

}  // namespace
