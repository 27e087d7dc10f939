/*
 * Draws letters at run time and, where it has a first-place font, leaves to that font the letters
 * it can draw. Both sources share one list of charmaps: the first-place font's come first, the
 * generator's bitmaps follow from firstPlaceCharmapsOffset on. A text announces its letters
 * through notifyTextChanged, which registers them with the generator, rebuilds the charmaps that
 * changed and refreshes the other linked texts. Only then can those letters be measured, since a
 * letter the generator has not stored has no width.
 */
#include "tillerkit/visual/font/SystemFont.h"

#include <algorithm>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/PlatformImage.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/FontFaceChain.h"
#include "tillerkit/visual/font/Text.h"

SystemFont::SystemFont(int fontID)
    : fg(FontGenerator::createWithFontID(fontID)),
      charmaps(create<DynamicArray>()),
      fontID_(fontID) {
  fg->setDelegate(this);
  setCharOffsetLineOffsetSpaceWidth(fg->getCharOffset(), fg->getLineOffset(), fg->getSpaceWidth());
}

// Draws its letters with the one given face. With no first-place font set, it asks no other font
// for glyphs and takes only the line metrics from lineMetrics. The generator keeps a pointer to
// the face, which has to outlive its use.
SystemFont::SystemFont(int fontID, FontGeneric* lineMetrics, FontFaceChain& face)
    : SystemFont(fontID) {
  fg->config->font = &face;
  lineMetrics_ = lineMetrics;
  if (lineMetrics_) lineOffset = lineMetrics_->getLineOffset();
}

SystemFont::SystemFont(int fontID, FontGeneric* firstPlace) : SystemFont(fontID) {
  firstPlaceFont = firstPlace;
  lineMetrics_ = firstPlace;
  if (!firstPlaceFont) return;
  // Lines are laid out one font height plus the line offset apart, and the
  // height is the first-place font's: its own line offset is the one drawn
  // for that height (the small font's run-time offset would step its lines
  // closer than its letters are high).
  lineOffset = firstPlaceFont->getLineOffset();
  // These fill the front of the list, so with two of them the generator's bitmap 0 belongs at
  // index 2.
  const int count = firstPlaceFont->totalCharmaps();
  for (int k = 0; k < count; ++k) charmaps->addObject(firstPlaceFont->getCharmap(k));
  firstPlaceCharmapsOffset = count;
}

SystemFont::~SystemFont() {
  // The generator holds a plain pointer to this object, which must not stay behind if the
  // generator lives on.
  fg->setDelegate(nullptr);
}

// Width, charmap and quad lookups all decide by this test; if one differed, a quad number would be
// looked up in the wrong texture.
bool SystemFont::fromFirstPlace(char32_t c) const {
  return firstPlaceFont && firstPlaceFont->canDraw(c);
}

float SystemFont::fontHeight() {
  if (lineMetrics_) return lineMetrics_->fontHeight();
  const Image* first = getCharmap(0);
  // Without line metrics the first quad stands for the height, and there is none until a charmap
  // has been built.
  if (first == nullptr || !first->texture || first->texture->quadRects.empty()) return 0;
  return first->texture->quadRects[0].h;
}

float SystemFont::getLineOffset() {
  // Asked anew at each call, so a later change in the metrics font is followed.
  return lineMetrics_ ? lineMetrics_->getLineOffset() : lineOffset;
}

float SystemFont::getCharWidth(char32_t c) {
  if (c == U'*') return 0;
  if (fromFirstPlace(c)) return firstPlaceFont->getCharWidth(c);
  if (c == U'\n') return 0;
  if (c == U' ') return spaceWidth;
  if (!fg->isCharStored(c)) return 0;
  const Image* charmap = getCharmap(getCharmapIndex(c));
  const int q = getCharQuad(c);
  if (charmap == nullptr || !charmap->texture) {
    reportAssertion("Char map missing for a run-time letter");
    return 0;
  }
  const std::vector<Rectangle>& rects = charmap->texture->quadRects;
  return (q >= 0 && q < static_cast<int>(rects.size())) ? rects[q].w : 0;
}

int SystemFont::getCharmapIndex(char32_t c) {
  if (fromFirstPlace(c)) return firstPlaceFont->getCharmapIndex(c);
  return firstPlaceCharmapsOffset + fg->getBitmapForCharacter(c);
}

int SystemFont::getCharQuad(char32_t c) {
  if (fromFirstPlace(c)) return firstPlaceFont->getCharQuad(c);
  // -1 marks a letter that is not stored.
  return fg->isCharStored(c) ? fg->getQuadForCharacter(c) : -1;
}

float SystemFont::getCharOffsetCLen(const char32_t* c, int i, int64_t n) {
  // The last character has no neighbour to keep a distance from, and '*' is invisible.
  if (i == n - 1 || c[i] == U'*') return 0;
  // The first-place font is asked only about pairs it draws itself; a mixed pair gets the plain
  // offset.
  if (!firstPlaceFont || i + 1 >= n || !firstPlaceFont->canDraw(c[i]) ||
      !firstPlaceFont->canDraw(c[i + 1])) {
    return charOffset;
  }
  return firstPlaceFont->getCharOffsetCLen(c, i, n);
}

// Keeps a text from mixing faces: if the first-place font lacks one of its letters and the chain
// names a later face for the whole text, all of it is drawn in that face. Otherwise this font
// serves, mixing if it must.
Ref<FontGeneric> SystemFont::fontForText(const std::u32string& characters) {
  const Ref<FontGeneric> self(this);
  if (!firstPlaceFont) return self;
  const bool firstPlaceDrawsAll =
      std::all_of(characters.begin(), characters.end(), [this](char32_t c) {
        return c == U' ' || c == U'\n' || c == U'*' || firstPlaceFont->canDraw(c);
      });
  if (firstPlaceDrawsAll) return self;
  FontFaceChain* chain = fg->config->font;
  const int face = chain != nullptr ? chain->firstFaceWithAll(characters) : -1;
  // The first face is the one the first-place font was drawn from.
  if (face <= 0) return self;
  // One font is kept per face, so texts that need the same face share its charmaps.
  Ref<SystemFont>& font = faceFonts_[face];
  if (!font) font = create<SystemFont>(fontID_, firstPlaceFont.get(), chain->faceAlone(face));
  return Ref<FontGeneric>(font.get());
}

Image* SystemFont::getCharmap(int index) {
  return charmaps->objectAs<Image>(index);
}

void SystemFont::notifyTextChanged(Text* text) {
  auto linked = linkedTexts.find(text);
  if (linked != linkedTexts.end()) {
    // The old letters are given back exactly as they were registered, which is why linkedTexts
    // stores the filtered letters and not the text's string.
    fg->unregisterLetters(linked->second);
    linkedTexts.erase(linked);
  }
  if (!text->getString()) return;
  std::u32string letters = text->codePoints();
  if (firstPlaceFont) {
    std::erase_if(letters, [this](char32_t c) { return firstPlaceFont->canDraw(c); });
    // A text drawn wholly by the first-place font stays unlinked and is not refreshed below.
    if (letters.empty()) return;
  }
  linkedTexts[text] = letters;
  std::vector<int> drawn = fg->registerLetters(letters);
  if (drawn.empty()) return;
  // Every bitmap that received letters gets one new texture of its final state.
  std::sort(drawn.begin(), drawn.end());
  // unique drops only neighbouring duplicates, hence the sort: 2, 0, 2 becomes 0, 2, and each
  // bitmap is rebuilt once.
  drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
  for (int b : drawn) rebuildCharmap(b);
  // Copied first, so that a change to linkedTexts during the updates cannot upset the loop. The
  // calling text is left out and not updated here.
  std::vector<Text*> others;
  for (const auto& entry : linkedTexts) {
    if (entry.first != text) others.push_back(entry.first);
  }
  for (Text* other : others) other->updateDrawerValues();
}

// linkedTexts holds plain pointers, so a text has to report its end here before it goes, or later
// refreshes would call a dead object.
void SystemFont::notifyTextDeleted(Text* text) {
  auto linked = linkedTexts.find(text);
  if (linked == linkedTexts.end()) return;
  fg->unregisterLetters(linked->second);
  linkedTexts.erase(linked);
}

void SystemFont::rebuildCharmap(int b) {
  const RgbaImage* bitmap = fg->getBitmap(b);
  if (bitmap == nullptr) return;
  Ref<PlatformImage> snapshot = create<PlatformImage>(*bitmap, ImageAlpha::PremultipliedLast);
  // Format and filter go with this texture: the class-wide ones may be in use
  // by a loader on the other thread.
  Ref<Texture2D> texture = Texture2D::createWithImage(snapshot.get(), PIXEL_FORMAT_RGBA4444);
  // The charmap is replaced only at the very end, so a failure here leaves the previous one in
  // use.
  if (!texture) return;
  TexParams params = texture->texParams();
  params.minFilter = GL_LINEAR;
  params.magFilter = GL_LINEAR;
  texture->setTexParams(params);
  const std::vector<Rectangle> quads = fg->getQuadsOfBitmap(b);
  texture->setQuadsCapacity(static_cast<int>(quads.size()));
  // The order must stay the generator's, because getCharQuad's numbers index this list.
  for (size_t j = 0; j < quads.size(); ++j) texture->setQuadAt(&quads[j], static_cast<int>(j));
  charmaps->setObjectAt(Image::create(texture.get()).get(), firstPlaceCharmapsOffset + b);
}

void SystemFont::removeBitmapForIndex(int b) {
  const int k = firstPlaceCharmapsOffset + b;
  // A bitmap's slot follows from its number, so the slot is unset and the later ones must keep
  // their places. A bitmap that never got a charmap may lie beyond the list.
  if (k < charmaps->count()) charmaps->unsetObjectAtIndex(k);
}
