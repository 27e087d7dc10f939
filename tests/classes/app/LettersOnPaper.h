#pragma once

// Texts set on a card (a popup's panel, the result panel's plate, a padlock's
// label) as the player sees them, on real pixels: the scene drawn with the
// texts hidden, then with them shown; the pixels that differ are their
// letters. Every letter lies on the card's paper (the colour the scene shows
// most under its text without it), and so does everything within a margin of
// it: a letter on the card's border, on a picture beside it or off the card
// is found. Only the part of the screen around the texts is drawn and read.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "classes/app/DrawnAlone.h"
#include "classes/widgets/TextsFit.h"
#include "tillerkit/base/DeviceFlags.h"

namespace letters_on_paper {

// The room a text keeps from the edge of its paper: 4 points of the base
// phone, as a button's label keeps from the pictures beside it.
inline int margin() { return 4 * deviceScale(); }

// What was found of one text.
struct Found {
  std::string text;
  int letters = 0;   // pixels of its letters
  int tooClose = 0;  // letter pixels with something other than paper within the margin
  int margin = 0;
};

// A pixel the letters changed: far off in a channel (the soft edges of the
// glyphs aside).
inline bool differs(const std::uint8_t* a, const std::uint8_t* b) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(a[c] - b[c]) > 40) return true;
  }
  return false;
}

// A pixel of paper of that colour (the paper's own shading aside).
inline bool isPaper(const std::uint8_t* p, const std::array<int, 3>& paper) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(p[c] - paper[c]) > 24) return false;
  }
  return true;
}

// A box of screen pixels; right and bottom excluded.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

inline PixelBox clipped(const PixelBox& b, const ScreenArea& area) {
  const auto clamp = [](int v, int low, int high) { return std::clamp(v, low, high); };
  return PixelBox{clamp(b.left, area.left, area.left + area.width),
                  clamp(b.top, area.top, area.top + area.height),
                  clamp(b.right, area.left, area.left + area.width),
                  clamp(b.bottom, area.top, area.top + area.height)};
}

inline PixelBox grown(const PixelBox& b, int by) {
  return PixelBox{b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// The box the element draws in: a text's letters, any other element's own
// box.
inline PixelBox pixelBox(const BaseElement& e) {
  const auto* text = dynamic_cast<const Text*>(&e);
  const texts_fit::Box box = text != nullptr ? texts_fit::letterBox(*text) : texts_fit::boxOf(e);
  return PixelBox{static_cast<int>(box.left), static_cast<int>(box.top),
                  static_cast<int>(box.right) + 1, static_cast<int>(box.bottom) + 1};
}

// A picture of a part of the screen, read by screen pixels.
struct Picture {
  RgbaImage image;
  ScreenArea area;
  const std::uint8_t* at(int x, int y) const { return image.at(x - area.left, y - area.top); }
};

// The colour the picture shows most in the box: the median of each channel.
inline std::array<int, 3> paperUnder(const Picture& picture, const PixelBox& box) {
  std::array<int, 3> paper{};
  for (int c = 0; c < 3; ++c) {
    std::vector<std::uint8_t> values;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) values.push_back(picture.at(x, y)[c]);
    }
    if (values.empty()) continue;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    paper[c] = values[values.size() / 2];
  }
  return paper;
}

// One text: its letters are the pixels that differ in its box (grown by the
// margin, as glyphs may stand out of it); each must have only paper within
// the margin, the edge of the drawn part counting as no paper.
inline Found check(const BaseElement& text, const Picture& bare, const Picture& lettered, int m) {
  Found found;
  const auto* asText = dynamic_cast<const Text*>(&text);
  found.text = asText != nullptr ? asText->getString().value_or("") : "(element)";
  found.margin = m;
  const PixelBox own = clipped(pixelBox(text), bare.area);
  const std::array<int, 3> paper = paperUnder(bare, own);
  const PixelBox letters = clipped(grown(own, m), bare.area);
  const PixelBox around = clipped(grown(letters, m), bare.area);
  // Counts of pixels that are not paper, summed over rectangles from the
  // corner of `around`, so that each letter's square is counted at once.
  const int w = around.right - around.left;
  const int h = around.bottom - around.top;
  std::vector<int> sums(static_cast<size_t>((w + 1) * (h + 1)), 0);
  const auto sum = [&](int x, int y) -> int& { return sums[static_cast<size_t>(y * (w + 1) + x)]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool notPaper = !isPaper(bare.at(around.left + x, around.top + y), paper);
      sum(x + 1, y + 1) = sum(x, y + 1) + sum(x + 1, y) - sum(x, y) + (notPaper ? 1 : 0);
    }
  }
  for (int y = letters.top; y < letters.bottom; ++y) {
    for (int x = letters.left; x < letters.right; ++x) {
      if (!differs(bare.at(x, y), lettered.at(x, y))) continue;
      ++found.letters;
      const int x0 = x - m - around.left;
      const int y0 = y - m - around.top;
      const int x1 = x + m + 1 - around.left;
      const int y1 = y + m + 1 - around.top;
      // A square that leaves the drawn part reaches beyond the screen.
      if (x0 < 0 || y0 < 0 || x1 > w || y1 > h) {
        ++found.tooClose;
        continue;
      }
      if (sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) > 0) ++found.tooClose;
    }
  }
  return found;
}

// The texts as `draw` draws them, where it last placed them: each text's
// findings, in the order given.
inline std::vector<Found> lettersOnPaper(const std::function<void()>& draw,
                                         const std::vector<BaseElement*>& texts, int m = margin()) {
  // The part of the screen the texts and their margins take.
  const ScreenArea canvas = wholeCanvas();
  PixelBox part{canvas.width, canvas.height, 0, 0};
  for (const BaseElement* e : texts) {
    const PixelBox box = grown(pixelBox(*e), 2 * m + 1);
    part = PixelBox{std::min(part.left, box.left), std::min(part.top, box.top),
                    std::max(part.right, box.right), std::max(part.bottom, box.bottom)};
  }
  part = clipped(part, canvas);
  const ScreenArea area{part.left, part.top, std::max(0, part.right - part.left),
                        std::max(0, part.bottom - part.top)};
  std::vector<bool> wasVisible;
  for (BaseElement* e : texts) {
    wasVisible.push_back(e->visible);
    e->visible = false;
  }
  const Picture bare{drawnInArea(draw, area), area};
  for (size_t i = 0; i < texts.size(); ++i) texts[i]->visible = wasVisible[i];
  const Picture lettered{drawnInArea(draw, area), area};
  std::vector<Found> found;
  for (BaseElement* e : texts) found.push_back(check(*e, bare, lettered, m));
  return found;
}

// "where: text has n letter pixels, k of them closer than m pixels to the
// paper's edge" for every text whose letters are not all on paper with
// their margin, or that draws no letter.
inline std::vector<std::string> failures(const std::vector<Found>& found,
                                         const std::string& where) {
  std::vector<std::string> lines;
  for (const Found& f : found) {
    if (f.letters > 0 && f.tooClose == 0) continue;
    std::ostringstream line;
    line << where << ": \"" << f.text << "\" has " << f.letters << " letter pixels, " << f.tooClose
         << " of them closer than " << f.margin << " pixels to the paper's edge";
    lines.push_back(line.str());
  }
  return lines;
}

}  // namespace letters_on_paper
