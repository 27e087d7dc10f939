#pragma once

#include <string>

#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"

// The texture of a raw texture file whose pixels stay in the file until the
// upload, which reads them a band of rows at a time straight into the GL
// texture: the largest pictures (the creature's animations, tens of
// megabytes on a retina tablet) are then never in memory twice, once in
// their file's bytes and once in the driver.
class RawFileTexture final : public Texture2D {
public:
  // `raw` is the file's header (readRawTextureHeader), of a known format.
  RawFileTexture(std::string path, const RawTextureFile& raw);

  bool readsPixelsAtUpload() const override { return true; }

protected:
  bool uploadRows(GLenum format, GLenum type, int firstRow, int rows) override;

private:
  std::string path_;
};
