#pragma once

// Told by the glyph renderer when a glyph bitmap is dropped.
class FontGeneratorDelegate {
public:
  virtual ~FontGeneratorDelegate() = default;
  virtual void removeBitmapForIndex(int /*index*/) {}
};
