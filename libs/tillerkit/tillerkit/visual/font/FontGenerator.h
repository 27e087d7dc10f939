#pragma once

#include <string_view>
#include <vector>

#include "platform/RgbaImage.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/visual/font/FontConfig.h"
#include "tillerkit/visual/font/FontRowRegenerator.h"
#include "tillerkit/visual/font/FontStoreDelegate.h"
#include "tillerkit/visual/font/FontStoreSystem.h"

class FontGeneratorDelegate;

// Renders the letters of a run-time font into 256 x 256 glyph bitmaps
// (premultiplied RGBA, transparent at first) at the places the glyph store
// gives, repacks rows when the store asks, and frees the bitmaps the store
// drops. Main thread only.
class FontGenerator : public FontRowRegenerator, public FontStoreDelegate {
public:
  static constexpr int kBitmapSide = 256;

  explicit FontGenerator(FontConfig* config);
  // The configuration of the font id.
  static Ref<FontGenerator> createWithFontID(int fontID);
  ~FontGenerator() override;

  // Registers the letters of the string, trimmed of whitespace at both ends
  // (a no-break space stays): letters already stored are retained, new ones
  // are measured, placed and drawn. Answers the bitmap index of every newly
  // drawn letter, in letter order.
  std::vector<int> registerLetters(std::u32string_view s);
  // Releases the stored letters of the string, trimmed the same way.
  void unregisterLetters(std::u32string_view s);

  // Bitmap b; null when it was dropped or never made.
  const RgbaImage* getBitmap(int b) const;
  int getBitmapCount() const { return static_cast<int>(bitmaps.size()); }
  int getCharactersNumberOfBitmap(int b) const { return store->getCharactersNumberOfBitmap(b); }
  std::vector<Rectangle> getQuadsOfBitmap(int b) const { return store->getQuadsOfBitmap(b); }
  int getQuadForCharacter(char32_t c) const { return store->getQuadIndex(c); }
  int getBitmapForCharacter(char32_t c) const { return store->getBitmapIndex(c); }
  // The letter's slot width.
  float getCharWidth(char32_t c) const { return store->getDrawWidth(c); }
  bool isCharStored(char32_t c) const { return store->isCharStored(c); }
  float getFontHeight() const { return lineHeight; }
  float getCharOffset() const { return config->charOffset; }
  float getLineOffset() const { return config->lineOffset; }
  float getSpaceWidth() const { return config->spaceWidth; }

  // Clears the band of a row to transparent.
  void cleanRow(RgbaImage& bitmap, int row);
  // Draws the letter with its line box's left edge at x in row `row`: the
  // outline pass (when the font has one), then the fill.
  void drawSymbolXRow(RgbaImage& bitmap, char32_t letter, float x, int row);
  // The store's repack request: drops the row's idle letters and packs the
  // others from the left, pixels and places alike.
  void regenerateRow(FontRow* row) override;
  // The store dropped bitmap b.
  void removeBitmapForIndex(int b) override;

  FontGeneratorDelegate* delegate() const { return delegate_; }
  // Not retained: the owner clears it before it goes away.
  void setDelegate(FontGeneratorDelegate* d) { delegate_ = d; }

  // Whether the character is trimmed from the ends of registered strings.
  static bool isTrimmedWhitespace(char32_t c);

  Ref<FontConfig> config;
  float lineHeight = 0;
  int32_t rows = 0;
  Ref<FontStoreSystem> store;
  // Glyph bitmaps by index; an empty picture for a dropped one.
  std::vector<RgbaImage> bitmaps;

private:
  static std::u32string_view trimmed(std::u32string_view s);
  void addBitmap();

  FontGeneratorDelegate* delegate_ = nullptr;
};
