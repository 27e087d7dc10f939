#include "platform/MemoryPolicy.h"

#include <malloc.h>

namespace {

// The C library's own starting threshold; setting it fixes it there.
constexpr int kOwnMappingFrom = 128 * 1024;

}  // namespace

// Only the mapping threshold is fixed; the trim threshold stays where the
// start-up left it. Fixed low too, it made the first second of a level on
// the largest screen take 30-50 ms a frame, and raised the peak by 10 MiB.
void giveLargeBlocksBackWhenFreed() { mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom); }

void keepOneHeapForAllThreads() { mallopt(M_ARENA_MAX, 1); }

void giveFreeHeapBack() { malloc_trim(0); }
