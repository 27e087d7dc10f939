#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tillerkit/base/Object.h"

class Image;
class Text;

// Kerning pairs as the font description lists them: a key of two characters
// (UTF-8) and an integer advance written as text.
using KerningDictionary = std::map<std::string, std::string>;

// The font interface every text lays out with: metrics per character, the
// character map (an atlas texture) and quad that draw a character, the
// measuring of whole strings with letter spacing and kerning, and three
// notifications with which a text tells its font it was made, changed or
// went away.
//
// Characters are Unicode code points: a character outside the basic plane is
// one character. Every operation can be overridden; the base answers 0,
// nothing or NO where a concrete font has something to say.
class FontGeneric : public Object {
public:
  // Extra advance after each character but the last of a string.
  float charOffset = 0;
  // Added to the font height to step from one line to the next.
  float lineOffset = 0;
  float spaceWidth = 0;
  // Advance that replaces charOffset after the first of two characters,
  // keyed by kerningKey(first, second); empty means no kerning.
  std::unordered_map<std::uint64_t, int> kerning;

  // The width of the string: every character's width plus the extra advance
  // after it, with none after the last.
  virtual float stringWidth(std::u32string_view s);
  // The same for a UTF-8 string.
  float stringWidth(std::string_view utf8);

  // The font that sets a text of these characters: this one, or one that
  // sets them all in one face where this one would mix faces in a line.
  virtual Ref<FontGeneric> fontForText(const std::u32string& /*characters*/) {
    return Ref<FontGeneric>(this);
  }
  virtual void notifyTextCreated(Text* /*text*/) {}
  virtual void notifyTextChanged(Text* /*text*/) {}
  virtual void notifyTextDeleted(Text* /*text*/) {}
  virtual Image* getCharmap(int /*index*/) { return nullptr; }
  virtual int totalCharmaps() { return 0; }
  virtual float fontHeight() { return 0; }
  virtual void setCharOffsetLineOffsetSpaceWidth(float charOff, float lineOff, float space);
  virtual bool canDraw(char32_t /*c*/) { return false; }
  virtual float getCharWidth(char32_t /*c*/) { return 0; }
  virtual int getCharmapIndex(char32_t /*c*/) { return 0; }
  virtual int getCharQuad(char32_t /*c*/) { return 0; }
  virtual float getLineOffset() { return lineOffset; }
  // The extra advance after character i of the n characters c: 0 after the
  // last; the kerning pair of c[i], c[i + 1] when the font has one; else
  // charOffset.
  virtual float getCharOffsetCLen(const char32_t* c, int i, int64_t n);

  // Fills `kerning` from description pairs: keys that are not exactly two
  // characters are reported and skipped; values read as integers.
  void setKerning(const KerningDictionary* pairs);
  static std::uint64_t kerningKey(char32_t first, char32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
  }
};
