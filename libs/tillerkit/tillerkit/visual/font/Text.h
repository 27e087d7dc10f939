#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/font/FontGeneric.h"

class XMLNode;

// An element showing a string in a font: broken into lines at a wrap width
// by the game's one rule (breakLines: at spaces, newlines, the invisible
// break '*' and between the characters of scripts written without spaces),
// each line aligned LEFT, HCENTER or RIGHT within that width, cut to a
// maximum height with three dots at the end of the last shown line, and
// drawn as textured quads, one batch per character map of the font. It draws
// in its element colour. Layout files make it under the tag "Text".
//
// The font is told when the text is made, each time it gets a string (so a
// run-time font can register the glyphs it lacks) and when it goes away.
// Each string is set in the font the text was made with, or in the font
// that one names for the string (fontForText): a text never mixes faces.
class Text : public BaseElement {
public:
  // A null font is reported; the text then measures and draws nothing.
  explicit Text(FontGeneric* font);
  ~Text() override;

  // A text of class T in the font resource `fontResID` of the installed
  // resource manager (SharedObjects), showing `s` on one line per newline part.
  template <class T = Text>
  static Ref<T> createWithFontAndString(int fontResID, const std::optional<std::string>& s) {
    Ref<T> text = ::create<T>(fontForResource(fontResID).get());
    text->setString(s);
    return text;
  }
  // The layout constructor: "font" (required), "align", "string" (a
  // StringID), "width" (with "string"), "height" (the maximum height, in
  // force from the next layout on).
  static Ref<BaseElement> createFromXML(XMLNode* node);
  // Makes layout files build "Text" nodes with createFromXML. Called once at
  // start-up, before any layout is loaded.
  static void registerLayoutTag();
  // The font of a resource id; null after a report when there is none.
  static Ref<FontGeneric> fontForResource(int fontResID);

  // setStringAndWidth(s, -1): one line as wide as the string (newlines still break).
  virtual void setString(const std::optional<std::string>& s);
  // Takes the string, tells the font, and lays it out at `width`.
  virtual void setStringAndWidth(const std::optional<std::string>& s, float width);
  // Lays the string out again at a wrap width; -1 means the string's own width.
  virtual void setWidth(float w);
  // Breaks the string into lines (formattedStrings).
  virtual void formatText();
  // Places the glyph quads of the lines and sizes the element; a run-time
  // font sends it when a registration moved glyphs.
  virtual void updateDrawerValues();
  void draw() override;

  // The widest laid-out line; 0 without lines.
  float getRealWidth() const;
  // The laid-out lines as UTF-8 strings.
  std::vector<std::string> getLines() const;
  // LEFT, HCENTER or RIGHT (anything else is reported, and kept); in force
  // from the next layout on.
  void setAlignment(int a);
  // height = fontHeight x scaleY + line offset; the drawing moves down by
  // 0.6 x line offset (up when it is negative).
  Text* setLineOffsetHeight();
  void setShouldSetLineOffsetHeight(bool value) { shouldSetLineOffsetHeight = value; }
  const std::optional<std::string>& getString() const { return string; }
  // The string's characters (empty without a string).
  const std::u32string& codePoints() const { return characters_; }

  // One line at its natural width, scaled down (never up past defScale) to w.
  void scaleToFitWidth(float w);
  // Wrapped at w and scaled down until it fits w x h.
  void scaleToFitRect(Vector size);
  // Wrapped at w, then scaled by the smaller of the two ratios that fit.
  void scaleToFitRect2(Vector size);

  int32_t align = LEFT;
  std::optional<std::string> string;
  int32_t stringLength = 0;  // glyph quads placed by the last layout
  Ref<FontGeneric> font;     // the font of the current string
  float wrapWidth = 0;
  bool shouldSetLineOffsetHeight = false;
  float drawOffsetY = 0;
  Ref<DynamicArray> formattedStrings;  // FormattedString by line number
  Ref<DynamicArray> multiDrawers;      // ImageMultiDrawer by char map index
  float maxHeight = -1;                // -1: no maximum
  bool wrapLongWords = false;
  float defScale = 1;
  // The letters take the element colour itself, its alpha their opacity,
  // instead of the colour tinting the font's own ink: white letters from a
  // font drawn dark.
  bool lettersInColour = false;

private:
  // Lays out again after a fit operation changed the wrap width.
  bool requireString(const char* operation);
  std::u32string characters_;
  Ref<FontGeneric> madeWithFont_;  // asked for the font of each string
};
