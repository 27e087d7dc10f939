#pragma once

#include <map>
#include <string>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/visual/font/FontGenerator.h"
#include "tillerkit/visual/font/FontGeneratorDelegate.h"
#include "tillerkit/visual/font/FontGeneric.h"

class FontFaceChain;

// The font texts use for a run-time font id: a character its first-place
// bitmap font has is drawn from that font, any other character from glyph
// bitmaps rendered at run time. It follows the texts that use it: when a
// text's string changes it registers the letters the bitmap font lacks,
// rebuilds the textures of the glyph bitmaps that received letters (RGBA4444,
// uploaded on the main thread at first draw), and has every other linked text
// place its glyphs again, since a repack may have moved them.
//
// A text is linked (by address, not retained) from its first change that
// leaves it with run-time letters until its next change or its deletion.
//
// A text whose letters the first-place font lacks in part, and which a
// later face of the chain has all of (a Russian line: Cyrillic, digits and
// punctuation), is not set in two faces: it is set in a font of that face
// alone, which draws every letter at run time and keeps the first-place
// font's height and line offset.
class SystemFont : public FontGeneric, public FontGeneratorDelegate {
public:
  explicit SystemFont(int fontID);
  SystemFont(int fontID, FontGeneric* firstPlaceFont);
  // Every letter from `face`, with the metrics of `lineMetrics`.
  SystemFont(int fontID, FontGeneric* lineMetrics, FontFaceChain& face);
  ~SystemFont() override;

  // The first-place font's height; without one, that of quad 0 of char map 0.
  // With a first-place font, its line offset is also this font's.
  float fontHeight() override;
  float getLineOffset() override;
  bool canDraw(char32_t /*c*/) override { return true; }
  float getCharWidth(char32_t c) override;
  int getCharmapIndex(char32_t c) override;
  // -1 for a run-time letter that is not stored (never registered, or
  // refused as too wide for a glyph row).
  int getCharQuad(char32_t c) override;
  float getCharOffsetCLen(const char32_t* c, int i, int64_t n) override;
  // This font when the first-place font draws every letter, or when no face
  // after the first has them all (a letter then comes from the first face
  // that has it); else the font of the first face that has them all.
  Ref<FontGeneric> fontForText(const std::u32string& characters) override;
  void notifyTextChanged(Text* text) override;
  void notifyTextDeleted(Text* text) override;
  int totalCharmaps() override { return charmaps->count(); }
  Image* getCharmap(int index) override;
  void removeBitmapForIndex(int b) override;

  Ref<FontGenerator> fg;
  Ref<DynamicArray> charmaps;
  // Each linked text and the letters it has registered.
  std::map<Text*, std::u32string> linkedTexts;
  Ref<FontGeneric> firstPlaceFont;
  int32_t firstPlaceCharmapsOffset = 0;

private:
  int fontID_;
  Ref<FontGeneric> lineMetrics_;  // the first-place font, or the one a face font keeps to
  std::map<int, Ref<SystemFont>> faceFonts_;  // by face index, made at first need
  bool fromFirstPlace(char32_t c) const;
  // A new texture of glyph bitmap b, with one quad per letter, as char map
  // firstPlaceCharmapsOffset + b.
  void rebuildCharmap(int b);
};
