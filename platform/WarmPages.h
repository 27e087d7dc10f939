#pragma once

#include <cstddef>
#include <vector>

// Memory written ahead and given back to the system just before a large
// block is allocated, so that the block takes pages the machine has just
// used. On the virtual machines we run on, the first write to a page the
// system has not handed out for a while is slow (its host backs it only
// then, and takes back what the guest leaves free): the graphics driver
// zeroing a 20 MiB texture's storage in fresh pages took 40-120 ms on a
// loaded machine, and 2-3 ms in pages given back a moment before. Written a
// part at a time over several frames, that cost is spread over them.
//
// The pages are in huge pages where the system has them, as the allocator
// takes large blocks (run.sh), so that a block made after release() fits
// in them. Not thread-safe.
class WarmPages {
public:
  WarmPages() = default;
  ~WarmPages();
  WarmPages(const WarmPages&) = delete;
  WarmPages& operator=(const WarmPages&) = delete;

  // Takes and writes `bytes` more (rounded up to whole huge pages).
  void add(std::size_t bytes);
  // The bytes held.
  std::size_t size() const { return size_; }
  // Gives every page back.
  void release();

private:
  struct Block {
    void* mapping;
    std::size_t length;
  };
  std::vector<Block> blocks_;
  std::size_t size_ = 0;
};
