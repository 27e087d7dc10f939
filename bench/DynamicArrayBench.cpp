/*
 * Times a full walk over a DynamicArray of 16 or 1,000 objects; the count of non-null entries goes
 * to DoNotOptimize, so the compiler cannot drop the loop.
 */
#include <benchmark/benchmark.h>

#include "tillerkit/base/DynamicArray.h"

namespace {

// The element tree walks its children's sparse arrays every frame.
void BM_DynamicArrayWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto array = create<DynamicArray>();
  std::vector<Ref<Object>> objects;
  for (int i = 0; i < n; ++i) {
    objects.push_back(create<Object>());
    array->addObject(objects.back());
  }
  for (auto _ : state) {
    int seen = 0;
    for (Object* o : *array) {
      seen += o != nullptr;
    }
    benchmark::DoNotOptimize(seen);
  }
  // Counts objects, not walks, so both sizes compare as a rate.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DynamicArrayWalk)->Arg(16)->Arg(1000);

}  // namespace
