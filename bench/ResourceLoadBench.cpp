#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/PairedTiming.h"
#include "platform/MainThreadQueue.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"

namespace {

constexpr int kAtlases = 20;
constexpr int kSide = 1024;
constexpr double kMegapixels = kAtlases * kSide * kSide / 1e6;

// A folder of 20 raw 1024x1024 RGBA atlases with a 16x16 grid of quads each,
// written once and removed at exit.
class AtlasPack {
public:
  AtlasPack() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gulpo-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
    std::string quads;
    for (int q = 0; q < 256; ++q) {
      quads += std::to_string(q % 16 * 64) + "," + std::to_string(q / 16 * 64) + ",64,64,";
    }
    info_ = "<info format='0' fileFormat='4' filter='1'><quads>" + quads + "</quads></info>";
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    names_.reserve(kAtlases);  // the table points into these strings
    for (int i = 0; i < kAtlases; ++i) {
      names_.push_back("atlas_" + std::to_string(i) + ".raw");
      for (size_t p = 0; p < pixels.size(); ++p) {
        pixels[p] = static_cast<uint8_t>(p * 7 + i);
      }
      const std::vector<uint8_t> file =
          makeRawTextureFile(kSide, kSide, PIXEL_FORMAT_RGBA8888, pixels);
      std::ofstream(folder_ + "/" + names_.back(), std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()),
                 static_cast<std::streamsize>(file.size()));
      table_.push_back({names_.back().c_str(), RESOURCE_TYPE_IMAGE, info_.c_str()});
      pack_.push_back(i);
    }
    pack_.push_back(RESOURCE_PACK_END);
  }
  ~AtlasPack() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  const std::string& folder() const { return folder_; }
  const std::vector<ResEntry>& table() const { return table_; }
  const int* pack() const { return pack_.data(); }

private:
  std::string folder_;
  std::string info_;
  std::vector<std::string> names_;
  std::vector<ResEntry> table_;
  std::vector<int> pack_;
};

// Resident memory in megabytes from /proc/self/status: "VmRSS:" now,
// "VmHWM:" the peak; 0 when unknown.
double residentMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string name;
  while (status >> name) {
    if (name == key) {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// Measures how far the resident memory rises above where it starts, however
// much the process held before: freed heap is given back to the system and
// the process's peak is reset to its present size first.
class MemoryGrowth {
public:
  MemoryGrowth() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = residentMegabytes("VmRSS:");
  }
  double megabytes() const { return residentMegabytes("VmHWM:") - start_; }

private:
  double start_ = 0;
};

// A loading screen's batch: the pack loaded on the background thread, its
// delegate calls drained on this one, then freed.
void BM_ResourcePackBackgroundLoad(benchmark::State& state) {
  static AtlasPack atlases;
  ResourceMgr::setResourceFolder(atlases.folder());
  Ref<ResourceMgr> mgr = create<ResourceMgr>();
  mgr->setResList(atlases.table().data(), static_cast<int>(atlases.table().size()));
  double loadingSeconds = 0;
  std::vector<double> growths;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryGrowth growth;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    mgr->initLoading();
    mgr->loadPack(atlases.pack());
    mgr->startLoading();
    mgr->waitForBackgroundLoading();
    MainThreadQueue::shared().drain();
    loadingSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    growths.push_back(growth.megabytes());
    if (mgr->loadedCount() != kAtlases) {
      state.SkipWithError("an atlas failed to load");
      break;
    }
    mgr->freePack(atlases.pack());
    state.ResumeTiming();
  }
  const double batches = static_cast<double>(state.iterations());
  state.counters["ms_per_megapixel"] =
      batches > 0 ? loadingSeconds * 1000 / (batches * kMegapixels) : 0;
  // The batch's own rise of the resident memory (the median of the batches).
  state.counters["growth_MB"] = median(growths);
  ResourceMgr::setResourceFolder("");
}
BENCHMARK(BM_ResourcePackBackgroundLoad)->Unit(benchmark::kMillisecond);

}  // namespace
