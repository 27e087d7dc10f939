#pragma once

// The check that a screen's texts fit the room their screen gives them, for
// the tests that go through every screen in every language: a button's label
// (after the button scaled it down, as far as it may) stays on the button,
// clear of the pictures set on its ends; a wrapped text's lines stay within
// their width; and every text stays on the picture it is drawn on (a panel, a
// plate, a button, at least the screen), as the player sees it, with the
// scales of the text and of the elements around it.

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "classes/widgets/ElementTree.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/Text.h"

namespace texts_fit {

// The languages the game ships, in the order of its language button.
inline constexpr const char* kLanguages[] = {"en", "ru", "de", "fr", "ko", "ja",
                                             "br", "es", "it", "nl", "zh"};

// Texts made from now on speak `language` (a menu rebuilds its own with
// changeLang).
inline void useLanguage(const char* language) {
  setCurrentLocale(language);
  Application::sharedAppSettings()->setString(SETTING_LOCALE, language);
}

// A box on the screen.
struct Box {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  bool holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A point of the element's own drawing frame moved by the element's own
// transform (scale about its pivot, after its translation).
inline void ownTransform(const BaseElement& e, float& x, float& y) {
  x += e.translateX;
  y += e.translateY;
  float pivotX = e.drawX + e.width / 2;
  float pivotY = e.drawY + e.height / 2;
  if (e.scaleInRotationCenter) {
    pivotX += e.rotationCenterX;
    pivotY += e.rotationCenterY;
  }
  x = pivotX + (x - pivotX) * e.scaleX;
  y = pivotY + (y - pivotY) * e.scaleY;
}

// Where a point the element draws at lands on the screen: its own transform,
// then those of the ancestors that pass theirs on (rotations are left out:
// no text of the checked screens turns).
inline void toScreen(const BaseElement& e, float& x, float& y) {
  ownTransform(e, x, y);
  for (const BaseElement* a = e.parent; a != nullptr; a = a->parent) {
    if (a->passTransformationsToChilds) ownTransform(*a, x, y);
  }
}

inline Box screenBox(const BaseElement& e, float left, float top, float right, float bottom) {
  float x0 = left, y0 = top, x1 = right, y1 = bottom;
  toScreen(e, x0, y0);
  toScreen(e, x1, y1);
  return Box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// The box of the letters a text draws: its widest line placed as its
// alignment places lines in its width, its whole height.
inline Box letterBox(const Text& text) {
  const float real = text.getRealWidth();
  float left = text.drawX;
  if (text.align == HCENTER) left += (text.width - real) / 2;
  if (text.align == RIGHT) left += text.width - real;
  return screenBox(text, left, text.drawY, left + real, text.drawY + text.height);
}

inline bool shown(const BaseElement& e) {
  for (const BaseElement* a = &e; a != nullptr; a = a->parent) {
    if (!a->visible || a->color.a < 0.1f) return false;
  }
  return true;
}

// The pictures set on the ends of the text's button (siblings of the button
// in a cell of the button's own size).
inline std::vector<BaseElement*> picturesBeside(const Text& text) {
  std::vector<BaseElement*> beside;
  BaseElement* picture = text.parent;
  BaseElement* button = picture != nullptr ? picture->parent : nullptr;
  if (dynamic_cast<const GenericButton*>(button) == nullptr) return beside;
  BaseElement* cell = button->parent;
  if (cell == nullptr || cell->width != button->width || cell->height != button->height) {
    return beside;
  }
  for (int i = 0; i < cell->childsCount(); ++i) {
    BaseElement* e = cell->getChild(i);
    if (e != button && e->visible) beside.push_back(e);
  }
  return beside;
}

// The room of a button's label: its picture less twice the width of any
// picture set on the button's ends (the label is centred); else the text's
// own width (the wrap width, or the string's); never more than the screen.
inline float roomFor(const Text& text) {
  BaseElement* picture = text.parent;
  BaseElement* button = picture != nullptr ? picture->parent : nullptr;
  if (dynamic_cast<const GenericButton*>(button) == nullptr) {
    return std::min(text.width * text.scaleX, SCREEN_WIDTH);
  }
  float room = picture->width;
  for (const BaseElement* beside : picturesBeside(text)) room -= 2 * beside->width;
  return std::min(room, SCREEN_WIDTH);
}

// Line breaking cuts widths to whole pixels, and pictures have soft edges: a
// text may pass its room by a few pixels.
inline bool beyond(float size, float room) { return size > room * 1.01f + 2.5f; }

inline bool isPicture(const BaseElement& e) {
  return dynamic_cast<const Image*>(&e) != nullptr && shown(e);
}

inline Box boxOf(const BaseElement& e) {
  return screenBox(e, e.drawX, e.drawY, e.drawX + e.width, e.drawY + e.height);
}

// The picture a text is drawn on: the nearest picture under the middle of
// its letters among its ancestors and the pictures drawn just before it or
// before one of its ancestors (a panel beside its message); null when none.
inline BaseElement* pictureElementUnder(Text& text, const Box& letters) {
  const float x = (letters.left + letters.right) / 2;
  const float y = (letters.top + letters.bottom) / 2;
  for (BaseElement* node = &text; node->parent != nullptr; node = node->parent) {
    BaseElement* parent = node->parent;
    int index = -1;
    for (int i = 0; i < parent->childsCount(); ++i) {
      if (parent->getChild(i) == node) index = i;
    }
    for (int i = index - 1; i >= 0; --i) {
      BaseElement* before = parent->getChild(i);
      if (before != nullptr && isPicture(*before) && boxOf(*before).holds(x, y)) return before;
    }
    if (isPicture(*parent) && boxOf(*parent).holds(x, y)) return parent;
  }
  return nullptr;
}

// The room of the picture a text is drawn on. A picture about as wide as the
// screen is a background: its room is the screen's.
inline Box pictureUnder(Text& text, const Box& letters) {
  const Box screen{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  const BaseElement* picture = pictureElementUnder(text, letters);
  if (picture == nullptr) return screen;
  const Box box = boxOf(*picture);
  return box.right - box.left >= 0.75f * SCREEN_WIDTH ? screen : box;
}

// A label keeps this clear of the pictures beside it on its button (4
// points of the base phone's art): closer, its letters seem to touch them.
inline float clearance() { return 4.0f * static_cast<float>(deviceScale()); }

// The picture beside the text's button that its letters come too close to,
// if any.
inline const BaseElement* touchedPicture(const Text& text, const Box& letters) {
  for (const BaseElement* e : picturesBeside(text)) {
    const Box box = boxOf(*e);
    const float gap = clearance();
    if (letters.left < box.right + gap && letters.right > box.left - gap &&
        letters.top < box.bottom && letters.bottom > box.top) {
      return e;
    }
  }
  return nullptr;
}

// The shown texts below `root`.
inline void collect(BaseElement& e, std::vector<Text*>& texts) {
  for (int i = 0; i < e.childsCount(); ++i) {
    BaseElement* child = e.getChild(i);
    if (child == nullptr || !shown(*child)) continue;
    auto* text = dynamic_cast<Text*>(child);
    if (text != nullptr && text->getString() && !text->getString()->empty()) texts.push_back(text);
    collect(*child, texts);
  }
}

// "where: text (why)" for every shown text below `root` that leaves its
// room. Lay the tree out first (layOut).
inline std::vector<std::string> overflows(BaseElement& root, const std::string& where) {
  std::vector<Text*> texts;
  collect(root, texts);
  std::vector<std::string> found;
  for (Text* text : texts) {
    std::ostringstream line;
    const float width = text->getRealWidth() * text->scaleX;
    const float room = roomFor(*text);
    const Box letters = letterBox(*text);
    // Texts scrolled off the screen (the next tiles of a list) wait for
    // their turn.
    const Box screen{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (!screen.holds((letters.left + letters.right) / 2, (letters.top + letters.bottom) / 2)) {
      continue;
    }
    const Box under = pictureUnder(*text, letters);
    if (beyond(width, room)) {
      line << "is " << width << " wide in a room of " << room;
    } else if (const BaseElement* touched = touchedPicture(*text, letters)) {
      const Box box = boxOf(*touched);
      line << "spans " << letters.left << ".." << letters.right << ", too close to the picture at "
           << box.left << ".." << box.right << " beside it";
    } else if (letters.left < under.left - 2.5f || letters.right > under.right + 2.5f) {
      line << "spans " << letters.left << ".." << letters.right << " on a picture spanning "
           << under.left << ".." << under.right;
    }
    if (!line.str().empty()) {
      found.push_back(where + ": \"" + text->getString().value_or("") + "\" " + line.str());
    }
  }
  return found;
}

}  // namespace texts_fit
