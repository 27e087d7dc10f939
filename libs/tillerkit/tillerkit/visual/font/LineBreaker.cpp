// The game's line breaking (breakLines).
#include "tillerkit/visual/font/LineBreaker.h"

#include <cmath>
#include <string_view>

#include "tillerkit/visual/font/FontGeneric.h"

namespace {

// Widths in line breaking are whole numbers: every sum is cut toward zero.
float cut(float v) { return std::trunc(v); }

// Kana, Han and their punctuation are written without spaces: a line may
// break before any of them, except before the marks that close a phrase or
// lengthen a sound, and after an opening bracket.
bool isWrittenWithoutSpaces(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF60);
}

bool neverStartsALine(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．：；！？）」』】〉》〕ー…・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool neverEndsALine(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【〈《〔";
  return kOpening.find(c) != std::u32string_view::npos;
}

bool isHiragana(char32_t c) { return c >= 0x3041 && c <= 0x309F; }

// The first character of a word in Japanese, as far as the scripts tell: Han
// or katakana after hiragana or a mark (after a particle or an ending).
bool startsAWord(char32_t before, char32_t c) {
  const bool hanOrKatakana =
      (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
  return hanOrKatakana && (isHiragana(before) || neverStartsALine(before));
}

// A paragraph's last line broken off without a space holds at least this
// many characters ("ろう！", not "う！" alone) ...
constexpr size_t kShortestLastLine = 3;
// ... taken from the line before, at most this many, back to where a word
// starts when there is one.
constexpr size_t kLongestPull = 6;

// Greedy breaking at spaces, newlines, '*' and before the characters of
// scripts written without spaces; a word that does not fit goes to the next
// line, unless the line has no break opportunity yet. A paragraph ending in
// one or two characters of such a script (a syllable and its closing mark)
// takes a few more from the line before.
class LineBreaker {
public:
  LineBreaker(FontGeneric& font, std::u32string_view s, float wrapWidth, bool wrapLongWords)
      : font_(font), s_(s), n_(s.size()), wrap_(wrapWidth), wrapLongWords_(wrapLongWords) {}

  std::vector<LineBounds> run() {
    for (size_t i = 0; i < n_;) i = step(i);
    // The rest forms the last line, even when its last word measures nothing
    // (letters the font lacks), unless it holds break characters only.
    if (s_.find_first_not_of(U" \n*", lineStart_) != std::u32string_view::npos) {
      lines_.push_back({lineStart_, n_});
    }
    for (size_t j = 1; j < lines_.size(); ++j) lengthenShortLastLine(lines_[j - 1], lines_[j]);
    return lines_;
  }

private:
  void lengthenShortLastLine(LineBounds& before, LineBounds& line) const {
    const bool endsAParagraph = line.end == n_ || s_[line.end] == U'\n';
    const bool brokenWithoutSpace = before.end == line.start && opensABreakBefore(line.start);
    if (!endsAParagraph || !brokenWithoutSpace || line.end - line.start >= kShortestLastLine) {
      return;
    }
    size_t chosen = line.start;
    for (size_t k = line.start - 1; k > before.start && line.end - k <= kLongestPull; --k) {
      if (!opensABreakBefore(k) || line.end - k < kShortestLastLine) continue;
      const std::u32string_view rest(s_.data() + k, line.end - k);
      if (cut(font_.stringWidth(rest)) > wrap_) break;
      if (chosen == line.start) chosen = k;
      if (startsAWord(s_[k - 1], s_[k])) {
        chosen = k;
        break;
      }
    }
    before.end = chosen;
    line.start = chosen;
  }

  float advance(size_t i) {
    return font_.getCharWidth(s_[i]) +
           font_.getCharOffsetCLen(s_.data(), static_cast<int>(i), static_cast<int64_t>(n_));
  }

  // Scans character i; answers the next character to scan.
  size_t step(size_t i) {
    const char32_t c = s_[i];
    if (c == U' ') {
      lineWidth_ = cut(lineWidth_ + wordWidth_);
      wordWidth_ = cut(advance(i));
      wrapIdx_ = i;
      next_ = i;
    } else if (opensABreakBefore(i)) {
      lineWidth_ = cut(lineWidth_ + wordWidth_);
      wordWidth_ = cut(advance(i));
      wrapIdx_ = i;
      next_ = i;
    } else if (c == U'\n' || c == U'*') {
      lineWidth_ = cut(lineWidth_ + wordWidth_);
      wordWidth_ = 0;
      wrapIdx_ = i;
      next_ = i + 1;
    } else {
      wordWidth_ = cut(wordWidth_ + advance(i));
    }
    const bool overflow = wordWidth_ + lineWidth_ > wrap_;
    if (wrapLongWords_ && overflow && wrapIdx_ == lineStart_) {
      lineWidth_ = cut(lineWidth_ + wordWidth_);
      wordWidth_ = 0;
      wrapIdx_ = i + 1;
      next_ = i + 1;
    }
    if (c == U'\n' || (wordWidth_ + lineWidth_ > wrap_ && wrapIdx_ != lineStart_))
      return endLine(i);
    return i + 1;
  }

  bool opensABreakBefore(size_t i) const {
    // After a space the space itself is the break.
    return isWrittenWithoutSpaces(s_[i]) && !neverStartsALine(s_[i]) && i > 0 &&
           s_[i - 1] != U' ' && !neverEndsALine(s_[i - 1]);
  }

  // Ends the line at wrapIdx and starts the next one after the spaces there;
  // the word being measured carries over with each skipped space's width
  // taken off (a single space leaves its advance minus its width). When
  // several spaces run on beyond i, the scan goes on after them with nothing
  // carried over: scanning them again would move the break points back into
  // the line just ended.
  size_t endLine(size_t i) {
    lines_.push_back({lineStart_, wrapIdx_});
    while (next_ < n_ && s_[next_] == U' ') {
      ++next_;
      wordWidth_ = cut(wordWidth_ - cut(font_.getCharWidth(U' ')));
    }
    lineStart_ = next_;
    lineWidth_ = 0;
    wrapIdx_ = next_;
    if (lineStart_ > i + 1) {
      wordWidth_ = 0;
      return lineStart_;
    }
    return i + 1;
  }

  FontGeneric& font_;
  std::u32string_view s_;
  size_t n_;
  float wrap_;
  bool wrapLongWords_;
  std::vector<LineBounds> lines_;
  size_t lineStart_ = 0;
  size_t wrapIdx_ = 0;
  size_t next_ = 0;
  float lineWidth_ = 0;
  float wordWidth_ = 0;
};

}  // namespace

std::vector<LineBounds> breakLines(FontGeneric& font, std::u32string_view text, float wrapWidth,
                                   bool wrapLongWords) {
  return LineBreaker(font, text, wrapWidth, wrapLongWords).run();
}
