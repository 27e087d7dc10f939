#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "tillerkit/visual/font/FontGeneric.h"

class ResourceMgr;
class Texture2D;
class XMLNode;

// A pre-rendered bitmap font: one atlas texture whose quad i draws character
// i of the character list. The resource manager makes it from a font row
// (resource type 1) and its description.
class Font : public FontGeneric {
public:
  // `chars` (UTF-8) lists the characters in quad order. A list whose length
  // differs from the texture's quad count is reported; look-ups then cover
  // the shorter of the two. A kerning dictionary without entries is none.
  Font(const std::string& chars, Texture2D* texture, const KerningDictionary* kerning);
  ~Font() override;

  // Makes font rows of the resource table loadable: the loader reads the
  // description's "charoff", "lineoff" and "space", its "chars" and
  // "kerning", and the atlas texture of the same row. Called once at start-up.
  static void registerResourceLoader();
  // The font of a row (the registered loader's work).
  static Ref<Object> loadVariableFont(ResourceMgr& mgr, const std::string& path, XMLNode* info);

  // The first quad drawing the character; -1 (reported as
  // "Char <c> not found in font") when the list lacks it.
  int getCharQuad(char32_t c) override;
  // Draws quad q at (x, y) at its pixel size; the caller has bound the texture.
  void drawQuadWOBindAtXY(int q, float x, float y);
  // As the base, but a space adds spaceWidth and every other character its
  // width cut to a whole number (extra advances are not cut).
  float stringWidth(std::u32string_view s) override;
  using FontGeneric::stringWidth;
  float fontHeight() override { return height; }
  // YES for a space, whatever the list holds.
  bool canDraw(char32_t c) override;
  // 0 for a newline and '*', spaceWidth for a space, else the quad's width
  // (0 for a character the font lacks).
  float getCharWidth(char32_t c) override;
  int totalCharmaps() override { return 1; }
  Image* getCharmap(int /*index*/) override { return charmap.get(); }

  std::u32string chars;
  Ref<Image> charmap;
  int32_t quadsCount = 0;
  float height = 0;
  std::vector<char32_t> sortedChars;

private:
  // Characters covered by both the list and the texture.
  int usableCount() const;
  std::unordered_map<char32_t, int> firstQuad_;
};
