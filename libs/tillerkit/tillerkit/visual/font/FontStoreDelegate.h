#pragma once

// Told by the glyph store when it drops a whole glyph bitmap.
class FontStoreDelegate {
public:
  virtual ~FontStoreDelegate() = default;
  virtual void removeBitmapForIndex(int /*index*/) {}
};
