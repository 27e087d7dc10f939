#pragma once

#include <string>

#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"

// A rectangle of a raw texture file's pixels.
struct RawFileRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The texture of a raw texture file whose pixels stay in the file until the
// upload, which reads them a band of rows at a time straight into the GL
// texture: the largest pictures (the creature's animations, tens of
// megabytes on a retina tablet) are then never in memory twice, once in
// their file's bytes and once in the driver.
class RawFileTexture final : public Texture2D {
public:
  // `raw` is the file's header (readRawTextureHeader), of a known format.
  RawFileTexture(std::string path, const RawTextureFile& raw);
  // The texture of a region of the file, which must lie inside it (a quad
  // of a RawFileQuadAtlas).
  RawFileTexture(std::string path, const RawTextureFile& raw, const RawFileRegion& region);

  bool readsPixelsAtUpload() const override { return true; }

protected:
  bool uploadRows(GLenum format, GLenum type, int firstRow, int rows) override;

private:
  std::string path_;
  int fileWidth_ = 0;
  RawFileRegion region_;
};
