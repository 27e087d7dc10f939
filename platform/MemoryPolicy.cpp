#include "platform/MemoryPolicy.h"

#include <malloc.h>

namespace {

// The C library's own starting threshold; setting it fixes it there.
constexpr int kOwnMappingFrom = 128 * 1024;

}  // namespace

void giveLargeBlocksBackWhenFreed() { mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom); }

void giveFreeHeapBack() { malloc_trim(0); }
