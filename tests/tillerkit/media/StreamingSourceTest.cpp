// The streaming source's buffer pool, on a loopback device: it grows to its
// cap, refuses pieces beyond it, and reuses buffers once they have played.
#include "tillerkit/media/StreamingSource.h"

#include <gtest/gtest.h>

#include "MediaFixtures.h"

namespace {

using StreamingSourcePool = LoopbackSoundTest;

TEST_F(StreamingSourcePool, GrowsToItsCapThenReusesWhatHasPlayed) {
  StreamingSource source;  // goes before the fixture's OpenAL context
  const std::vector<std::int16_t> piece(100, 1000);  // 4.5 ms at 22050 Hz
  auto queuePiece = [&] { return source.queue(piece.data(), piece.size()); };
  ASSERT_TRUE(source.open(1, 22050, 0, 2));
  EXPECT_TRUE(queuePiece());
  EXPECT_TRUE(queuePiece());
  EXPECT_FALSE(queuePiece());  // at the cap, with nothing played yet
  EXPECT_EQ(source.queuedCount(), 2);

  source.play();
  render(0.05);
  EXPECT_FALSE(source.hasRoom());  // played, but not yet taken back
  source.reclaimPlayed();
  EXPECT_EQ(source.queuedCount(), 0);
  EXPECT_TRUE(queuePiece());
  EXPECT_TRUE(queuePiece());
  EXPECT_FALSE(queuePiece());  // the same two buffers: the pool did not grow

  source.detachAll();
  EXPECT_EQ(source.queuedCount(), 0);
  EXPECT_TRUE(source.hasRoom());
}

}  // namespace
