/*
 * Lays out, scales and draws a string. A new string goes through setStringAndWidth, which picks
 * its font and tells that font, then setWidth, which settles the wrap width and runs formatText
 * followed by updateDrawerValues. These leave lines in formattedStrings and quads in multiDrawers,
 * and draw only replays the batches. The scaleToFit methods run the same path first and derive
 * scaleX and scaleY from the size it measured.
 */
#include "tillerkit/visual/font/Text.h"

#include <algorithm>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/visual/ElementFactory.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/LayoutErrors.h"
#include "tillerkit/visual/font/FormattedString.h"

Text::Text(FontGeneric* f)
    : font(f), formattedStrings(create<DynamicArray>()), multiDrawers(create<DynamicArray>()) {
  // An empty font stands in for a null one, so the calls through the font here and in the
  // destructor have an object to reach.
  if (!font) {
    reportAssertion("Text without a font");
    font = create<FontGeneric>();
  }
  width = -1;
  height = -1;
  // Stays fixed while font may change with each string. Asking this one every time lets a text
  // come back to its first font when a later string fits there.
  madeWithFont_ = font;
  font->notifyTextCreated(this);
}

// A text always unlinks itself, so a run-time font never calls a text that is gone.
Text::~Text() {
  font->notifyTextDeleted(this);
}

Ref<FontGeneric> Text::fontForResource(int fontResID) {
  ResourceMgr* mgr = SharedObjects::resourceMgr();
  if (mgr == nullptr) {
    reportAssertion("No resource manager for fonts");
    return nullptr;
  }
  Ref<FontGeneric> f = refCast<FontGeneric>(mgr->getResource(fontResID));
  if (!f) reportAssertion("Resource " + std::to_string(fontResID) + " is not a font");
  return f;
}

Ref<BaseElement> Text::createFromXML(XMLNode* node) {
  // Without the attribute, id 0 is looked up. A lookup that finds no font passes null on, and the
  // constructor's empty font takes over, so the caller still gets a text.
  const int fontID = requireLayoutAttribute(node, "font") ? node->intAttr("font") : 0;
  Ref<Text> text = create<Text>(fontForResource(fontID).get());
  if (node == nullptr) return text;
  // Set before the string, because setting the string lays the text out at once and reads the
  // alignment then.
  if (node->hasAttr("align"))
    text->align = BaseElement::parseAlignmentString(node->stringAttr("align"));
  if (node->hasAttr("string")) {
    ResourceMgr* mgr = SharedObjects::resourceMgr();
    std::optional<std::string> s;
    if (mgr != nullptr) s = mgr->getString(node->intAttr("string"));
    if (node->hasAttr("width")) {
      text->setStringAndWidth(s, node->floatAttr("width"));
    } else {
      text->setString(s);
    }
  }
  if (node->hasAttr("height")) text->maxHeight = node->floatAttr("height");
  return text;
}

void Text::registerLayoutTag() {
  ElementFactory::registerLayoutTag("Text", &Text::createFromXML, "BaseElement");
}

void Text::setString(const std::optional<std::string>& s) {
  setStringAndWidth(s, -1);
}

void Text::setStringAndWidth(const std::optional<std::string>& s, float w) {
  // The fit methods pass the member string itself as s, so s must still hold its value after this
  // assignment for the next line to read.
  string = s;
  characters_ = s ? toCodePoints(*s) : std::u32string();
  Ref<FontGeneric> setIn = madeWithFont_->fontForText(characters_);
  // The old font is told before it is let go. The destructor notifies only the current font, so
  // without this a run-time font could keep the address of a deleted text.
  if (setIn != font) {
    font->notifyTextDeleted(this);
    font = setIn;
  }
  // Comes before the layout, so that letters the font registers now can be measured and placed by
  // setWidth.
  font->notifyTextChanged(this);
  setWidth(w);
}

void Text::setWidth(float w) {
  wrapWidth = (w == -1) ? font->stringWidth(std::u32string_view(characters_)) : w;
  if (!string) {
    // An earlier string's lines and batches stay in place here; the zero count is what keeps draw
    // from replaying them.
    stringLength = 0;
    return;
  }
  // The order matters: updateDrawerValues places the lines that formatText has just stored.
  formatText();
  updateDrawerValues();
}

namespace {

// Fragments of the colour's own red, green and blue, with the glyph's
// coverage times the colour's alpha: straight alpha, blended as such.
void useColourForLetters() {
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR);
  // Alpha is the product of both sources: a glyph edge with coverage 0.5 in a colour of alpha 0.8
  // comes out at 0.4.
  gl().texEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
  applyBlendingMode(BLENDING_ALPHA);
}

}  // namespace

void Text::draw() {
  preDraw();
  if (stringLength >= 1) {
    if (lettersInColour) useColourForLetters();
    // Quads are placed relative to the text's own origin, so moving the text needs no new layout.
    // The opposite translation below restores the matrix for whatever is drawn next.
    gl().translatef(drawX, drawY + drawOffsetY, 0);
    // Batches sit at the index of their char map, so a map without letters in this string can
    // leave a null entry.
    for (Object* batch : *multiDrawers) {
      if (batch != nullptr) static_cast<ImageMultiDrawer*>(batch)->drawAllQuads();
    }
    gl().translatef(-drawX, -(drawY + drawOffsetY), 0);
    // The environment mode outlasts this text; left on GL_COMBINE, later draws would show plain
    // colour in place of their texture's colours.
    if (lettersInColour) gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  postDraw();
}

// Differs from width, which the layout sets to the wrap width however short the lines are.
float Text::getRealWidth() const {
  float widest = 0;
  for (Object* line : *formattedStrings) {
    if (line != nullptr) widest = std::max(widest, static_cast<FormattedString*>(line)->width);
  }
  return widest;
}

std::vector<std::string> Text::getLines() const {
  std::vector<std::string> lines;
  for (Object* line : *formattedStrings) {
    if (line != nullptr) lines.push_back(toUtf8(static_cast<FormattedString*>(line)->string));
  }
  return lines;
}

void Text::setAlignment(int a) {
  if (a != LEFT && a != HCENTER && a != RIGHT) reportAssertion("Assert");
  align = a;
}

Text* Text::setLineOffsetHeight() {
  // Replaces the height found by the layout with that of a single line. With a font height of 40,
  // scaleY 1 and a line offset of -10, height is 30 and the drawing shifts by -6.
  height = font->fontHeight() * scaleY + font->getLineOffset();
  drawOffsetY = font->getLineOffset() * 0.6f;
  return this;
}

bool Text::requireString(const char* operation) {
  if (string) return true;
  reportAssertion(std::string(operation) + " of a text without a string");
  return false;
}

void Text::scaleToFitWidth(float w) {
  requireString("scaleToFitWidth");
  setStringAndWidth(string, -1);
  // Leaves before w / width could divide by zero; the scales keep their earlier values.
  if (width == 0) {
    reportAssertion("scaleToFitWidth of a string of zero width");
    return;
  }
  // With defScale 1, a width of 200 and w of 100 give 0.5, while a width of 80 already fits and
  // gets defScale.
  const float scale = width * defScale > w ? w / width : defScale;
  scaleX = scale;
  scaleY = scale;
}

void Text::scaleToFitRect(Vector size) {
  requireString("scaleToFitRect");
  setStringAndWidth(string, size.x);
  if (height > size.y) {
    // Shrinking makes room for longer lines, so the string is wrapped again at the enlarged width.
    // For a 200 x 100 rectangle and a height of 200, s is 0.5 and the new wrap width 400, which is
    // 200 once scaled.
    const float s = size.y / height;
    scaleX = s;
    scaleY = s;
    setStringAndWidth(string, size.x / s);
    // After the layout width equals size.x / s, so this product gives back size.x except for
    // rounding; the correction takes off any excess.
    if (width * scaleX > size.x) {
      const float f = size.x / (width * scaleX);
      scaleX *= f;
      scaleY *= f;
    }
  } else {
    scaleX = defScale;
    scaleY = defScale;
  }
}

void Text::scaleToFitRect2(Vector size) {
  requireString("scaleToFitRect2");
  setStringAndWidth(string, size.x);
  float scale = defScale;
  // The line breaks of this one layout are kept, so a line wider than the wrap width must be
  // noticed here. In a 200 x 100 rectangle, a height of 160 and a widest line of 250 give ratios
  // 0.625 and 0.8, and 0.625 is used.
  const float realWidth = getRealWidth();
  if (height > size.y || realWidth > size.x) {
    const float byHeight = size.y / height;
    const float byWidth = size.x / realWidth;
    scale = byHeight < byWidth ? byHeight : byWidth;
  }
  scaleX = scale;
  scaleY = scale;
}
