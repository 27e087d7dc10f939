#include "platform/WarmPages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;
// One write a page is enough: the system makes the whole page (a huge one,
// or a small one where it has none) at its first write.
constexpr std::size_t kSmallPage = 4096;

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

WarmPages::~WarmPages() { release(); }

void WarmPages::add(std::size_t bytes) {
  if (bytes == 0) return;
  const std::size_t length = roundUp(bytes, kHugePage);
  // One huge page more, so that the written part starts on a huge page.
  const std::size_t mapped = length + kHugePage;
  void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return;
  const auto at = roundUp(reinterpret_cast<std::uintptr_t>(mapping), kHugePage);
  auto* pages = reinterpret_cast<unsigned char*>(at);
  madvise(pages, length, MADV_HUGEPAGE);
  for (std::size_t offset = 0; offset < length; offset += kSmallPage) {
    static_cast<volatile unsigned char*>(pages)[offset] = 0;
  }
  blocks_.push_back({mapping, mapped});
  size_ += length;
}

void WarmPages::release() {
  for (const Block& block : blocks_) munmap(block.mapping, block.length);
  blocks_.clear();
  size_ = 0;
}
