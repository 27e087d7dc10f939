// One batch of 5,000 quads against 5,000 image elements, drawn through the
// real OpenGL ES 1.1 library (offscreen), each frame finished with glFinish
// so that the driver's work is counted. The ratio benchmark reports how many
// times longer the separate images take per frame than the batch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "tests/support/GLTestContext.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ImageMultiDrawer.h"

namespace {

constexpr int kQuads = 5000;
constexpr int kColumns = 100;

// The context is built on the first call and shared by the benchmarks here until the process
// exits. The driver variable must be set before that, and a value already in the environment wins.
// Returns null when the context is not ready, so callers check it before they make a texture.
GLTestContext* sharedContext() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  static GLTestContext context(320, 480);
  return context.ready() ? &context : nullptr;
}

// Four 8 x 8 quads of a 16 x 16 atlas.
Ref<Texture2D> atlas() {
  std::vector<uint8_t> pixels(16 * 16 * 4, 0xFF);
  Ref<Texture2D> texture =
      create<Texture2D>(pixels.data(), PIXEL_FORMAT_RGBA8888, 16, 16, TextureSize{16, 16});
  texture->setQuadsCapacity(4);
  for (int q = 0; q < 4; ++q) {
    // The remainder picks the column and the quotient the row: q = 3 gives the quad at (8, 8).
    const Rectangle rect{8.0f * (q % 2), 8.0f * (q / 2), 8, 8};
    texture->setQuadAt(&rect, q);
  }
  return texture;
}

// Rows of 100, 3 apart across and 9 down, so 8-wide quads overlap their neighbours. The last, i =
// 4999, lands at (297, 441), and 8 more each way still fits the 320 x 480 context.
Vector placeOf(int i) { return Vector{3.0f * (i % kColumns), 9.0f * (i / kColumns)}; }

Ref<BaseElement> separateImages(Texture2D* texture) {
  Ref<BaseElement> root = create<BaseElement>();
  for (int i = 0; i < kQuads; ++i) {
    Ref<Image> image = Image::create(texture);
    image->setDrawQuad(i % 4);
    image->setPosition(placeOf(i));
    root->addChild(image);
  }
  return root;
}

// Quad i % 4 at placeOf(i), exactly as in separateImages: both scenes must keep the same quads and
// places, or the ratio would compare different pictures.
Ref<ImageMultiDrawer> batch(Texture2D* texture) {
  Ref<ImageMultiDrawer> drawer = create<ImageMultiDrawer>(Image::create(texture), kQuads);
  for (int i = 0; i < kQuads; ++i) {
    const Vector p = placeOf(i);
    drawer->mapTextureQuadAtXYAtIndex(i % 4, p.x, p.y, i);
  }
  return drawer;
}

// Finishing before the second clock reading also keeps one scene's queued work from spilling into
// the other's time when the two alternate.
double frameSeconds(BaseElement* scene) {
  const auto start = std::chrono::steady_clock::now();
  scene->draw();
  gl().finish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void runFrames(benchmark::State& state, BaseElement* scene) {
  for (auto _ : state) {
    scene->draw();
    gl().finish();
  }
  state.counters["quads"] = kQuads;
}

void BM_SeparateImages(benchmark::State& state) {
  if (sharedContext() == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  Ref<Texture2D> texture = atlas();
  Ref<BaseElement> scene = separateImages(texture);
  runFrames(state, scene);
}
BENCHMARK(BM_SeparateImages)->Unit(benchmark::kMillisecond);

void BM_ImageMultiDrawer(benchmark::State& state) {
  if (sharedContext() == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  Ref<Texture2D> texture = atlas();
  Ref<ImageMultiDrawer> scene = batch(texture);
  runFrames(state, scene);
}
BENCHMARK(BM_ImageMultiDrawer)->Unit(benchmark::kMillisecond);

// Alternates the two frames; the iteration time is the batch's frame.
void BM_SeparateImagesOverBatchRatio(benchmark::State& state) {
  if (sharedContext() == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  Ref<Texture2D> texture = atlas();
  Ref<BaseElement> images = separateImages(texture);
  Ref<ImageMultiDrawer> drawer = batch(texture);
  double imagesTotal = 0;
  double batchTotal = 0;
  for (auto _ : state) {
    imagesTotal += frameSeconds(images);
    const double batchFrame = frameSeconds(drawer);
    batchTotal += batchFrame;
    // Only the batch's time counts towards the benchmark's chosen run length, so the real run
    // lasts longer by all the image frames.
    state.SetIterationTime(batchFrame);
  }
  state.counters["images_ms"] =
      benchmark::Counter(imagesTotal * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["batch_ms"] =
      benchmark::Counter(batchTotal * 1e3, benchmark::Counter::kAvgIterations);
  // A ratio of totals, not a mean of per-frame ratios: images at 4 and 6 ms against batches at 1
  // and 3 ms give 10 / 4 = 2.5, not 3. A zero batch total reports 0 instead of dividing.
  state.counters["ratio"] = batchTotal > 0 ? imagesTotal / batchTotal : 0;
}
BENCHMARK(BM_SeparateImagesOverBatchRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
