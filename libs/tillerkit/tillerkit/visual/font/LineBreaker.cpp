// The game's line breaking (breakLines).
//
// The rule, for every script:
// - A line breaks between words: at a space (the spaces at a break belong to
//   neither line), at the invisible break '*', and in scripts written
//   without spaces (kana, Han) between phrases. Newlines always break.
// - Japanese (a text with kana) breaks between phrases, as far as the
//   scripts tell where one starts: before Han, katakana or an opening
//   bracket that follows hiragana (after a particle or an ending), and
//   before anything that follows a closing mark. Inside a phrase, and so
//   inside a run of kana of one word, a line breaks only when the phrase
//   alone is wider than the line. Chinese (no kana) breaks between any two
//   of its characters. Neither ever starts a line with a closing mark, a
//   small kana or the lengthening mark, nor ends one after an opening
//   bracket.
// - The lines are filled greedily; then the last two lines of each
//   paragraph are balanced: their break moves to the place that leaves the
//   last line (then the one before) at least three characters, breaks
//   between words where it can and makes the two lines as nearly of a width
//   as it can (the later place on a tie), the last line still fitting the
//   width. So no paragraph ends in a lone word or a syllable and its mark
//   when a better break exists.
#include "tillerkit/visual/font/LineBreaker.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>

#include "tillerkit/visual/font/FontGeneric.h"

namespace {

// Widths in line breaking are whole numbers: every sum is cut toward zero.
float cut(float v) { return std::trunc(v); }

bool isHan(char32_t c) { return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF); }
bool isHiragana(char32_t c) { return c >= 0x3041 && c <= 0x309F; }
bool isKatakana(char32_t c) { return c >= 0x30A0 && c <= 0x30FF; }

// Kana, Han and their punctuation are written without spaces.
bool isWrittenWithoutSpaces(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || isHan(c) || (c >= 0xFF01 && c <= 0xFF60);
}

bool isClosingMark(char32_t c) {
  static constexpr std::u32string_view kClosing = U"、。，．：；！？）」』】〉》〕…・";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool isOpeningBracket(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【〈《〔";
  return kOpening.find(c) != std::u32string_view::npos;
}

bool neverStartsALine(char32_t c) {
  static constexpr std::u32string_view kSmallKana =
      U"ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
  return isClosingMark(c) || kSmallKana.find(c) != std::u32string_view::npos;
}

// A line of fewer characters (spaces aside) is too short to stand alone.
constexpr int kShortestLine = 3;

// How a line ends.
enum class Break {
  Word,     // between words (a space, '*', between phrases or characters of Chinese)
  InWord,   // inside a phrase too wide for a line
  Forced,   // inside a word with no break opportunity (wrapLongWords)
  Newline,  // at a newline
  End,      // the text's end
};

class LineBreaker {
public:
  LineBreaker(FontGeneric& font, std::u32string_view s, float wrapWidth, bool wrapLongWords)
      : font_(font),
        s_(s),
        n_(s.size()),
        wrap_(wrapWidth),
        wrapLongWords_(wrapLongWords),
        japanese_(std::any_of(s.begin(), s.end(),
                              [](char32_t c) { return isHiragana(c) || isKatakana(c); })) {}

  std::vector<LineBounds> run() {
    for (size_t i = 0; i < n_;) i = step(i);
    // The rest forms the last line, even when its last word measures nothing
    // (letters the font lacks), unless it holds break characters only.
    if (s_.find_first_not_of(U" \n*", lineStart_) != std::u32string_view::npos) {
      lines_.push_back({lineStart_, n_});
      breaks_.push_back(Break::End);
    }
    for (size_t j = 1; j < lines_.size(); ++j) {
      const bool wrapped = breaks_[j - 1] == Break::Word || breaks_[j - 1] == Break::InWord;
      const bool endsAParagraph = breaks_[j] == Break::Newline || breaks_[j] == Break::End;
      if (wrapped && endsAParagraph) balance(lines_[j - 1], lines_[j], breaks_[j - 1]);
    }
    return lines_;
  }

private:
  float advance(size_t i) {
    return font_.getCharWidth(s_[i]) +
           font_.getCharOffsetCLen(s_.data(), static_cast<int>(i), static_cast<int64_t>(n_));
  }

  // Whether a line may start at character i of a script written without
  // spaces (after a space the space itself is the break).
  bool opensABreakBefore(size_t i) const {
    return isWrittenWithoutSpaces(s_[i]) && !neverStartsALine(s_[i]) && i > 0 &&
           s_[i - 1] != U' ' && !isOpeningBracket(s_[i - 1]);
  }

  // Whether a phrase starts at character i (see the rule above).
  bool startsAPhrase(size_t i) const {
    if (!japanese_) return true;
    const char32_t before = s_[i - 1];
    const char32_t c = s_[i];
    if (isClosingMark(before) || isOpeningBracket(c)) return true;
    return (isHan(c) || isKatakana(c)) && isHiragana(before);
  }

  // Scans character i; answers the next character to scan. wrapIdx is the
  // last break between words in the line, weakIdx the last inside a phrase.
  size_t step(size_t i) {
    const char32_t c = s_[i];
    const bool cjkBreak = opensABreakBefore(i);
    if (c == U' ' || (cjkBreak && startsAPhrase(i))) {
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
      if (cjkBreak) {
        weakIdx_ = i;
        weakBefore_ = lineWidth_ + wordWidth_;
      }
      wordWidth_ = cut(wordWidth_ + advance(i));
    }
    Break kind = Break::Word;
    const bool overflow = wordWidth_ + lineWidth_ > wrap_;
    if (overflow && wrapIdx_ == lineStart_ && weakIdx_ > lineStart_) {
      // The phrase alone is wider than the line: it breaks inside.
      const float total = lineWidth_ + wordWidth_;
      lineWidth_ = weakBefore_;
      wordWidth_ = cut(total - weakBefore_);
      wrapIdx_ = weakIdx_;
      next_ = weakIdx_;
      kind = Break::InWord;
    } else if (wrapLongWords_ && overflow && wrapIdx_ == lineStart_) {
      lineWidth_ = cut(lineWidth_ + wordWidth_);
      wordWidth_ = 0;
      wrapIdx_ = i + 1;
      next_ = i + 1;
      kind = Break::Forced;
    }
    if (c == U'\n') return endLine(i, Break::Newline);
    if (wordWidth_ + lineWidth_ > wrap_ && wrapIdx_ != lineStart_) return endLine(i, kind);
    return i + 1;
  }

  // Ends the line at wrapIdx and starts the next one after the spaces there;
  // the word being measured carries over with each skipped space's width
  // taken off (a single space leaves its advance minus its width). When
  // several spaces run on beyond i, the scan goes on after them with nothing
  // carried over: scanning them again would move the break points back into
  // the line just ended. A break inside a phrase carried over keeps its
  // place, measured in the new line.
  size_t endLine(size_t i, Break kind) {
    lines_.push_back({lineStart_, wrapIdx_});
    breaks_.push_back(kind);
    const float total = lineWidth_ + wordWidth_;
    while (next_ < n_ && s_[next_] == U' ') {
      ++next_;
      wordWidth_ = cut(wordWidth_ - cut(font_.getCharWidth(U' ')));
    }
    lineStart_ = next_;
    lineWidth_ = 0;
    wrapIdx_ = next_;
    if (weakIdx_ > lineStart_ && weakIdx_ <= i) {
      weakBefore_ = wordWidth_ - (total - weakBefore_);
    } else {
      weakIdx_ = lineStart_;
    }
    if (lineStart_ > i + 1) {
      wordWidth_ = 0;
      return lineStart_;
    }
    return i + 1;
  }

  float widthOf(size_t start, size_t end) {
    return cut(font_.stringWidth(s_.substr(start, end - start)));
  }

  int lettersOf(size_t start, size_t end) const {
    int letters = 0;
    for (size_t k = start; k < end; ++k) letters += (s_[k] == U' ' || s_[k] == U'*') ? 0 : 1;
    return letters;
  }

  // Moves the break between a paragraph's last two lines (see the rule
  // above): every place the line before may end at is weighed by whether it
  // leaves the last line too short, then the line before, whether it breaks
  // inside a phrase, and how far apart the two widths are.
  void balance(LineBounds& before, LineBounds& last, Break kind) {
    using Weight = std::tuple<bool, bool, bool, float>;
    const auto weigh = [&](size_t end, size_t start, bool inWord) -> Weight {
      return {lettersOf(start, last.end) < kShortestLine,
              lettersOf(before.start, end) < kShortestLine, inWord,
              std::fabs(widthOf(before.start, end) - widthOf(start, last.end))};
    };
    size_t bestEnd = before.end;
    size_t bestStart = last.start;
    Weight best = weigh(bestEnd, bestStart, kind == Break::InWord);
    for (size_t e = before.end; e-- > before.start + 1;) {
      size_t start = e;
      bool inWord = false;
      if (s_[e] == U' ') {
        if (s_[e - 1] == U' ') continue;
        while (start < last.end && s_[start] == U' ') ++start;
      } else if (s_[e] == U'*') {
        start = e + 1;
      } else if (opensABreakBefore(e)) {
        inWord = !startsAPhrase(e);
      } else {
        continue;
      }
      if (start >= last.end || widthOf(start, last.end) > wrap_) break;
      const Weight weight = weigh(e, start, inWord);
      if (weight < best) {
        best = weight;
        bestEnd = e;
        bestStart = start;
      }
    }
    before.end = bestEnd;
    last.start = bestStart;
  }

  FontGeneric& font_;
  std::u32string_view s_;
  size_t n_;
  float wrap_;
  bool wrapLongWords_;
  bool japanese_;
  std::vector<LineBounds> lines_;
  std::vector<Break> breaks_;  // how each line ends
  size_t lineStart_ = 0;
  size_t wrapIdx_ = 0;
  size_t weakIdx_ = 0;
  float weakBefore_ = 0;  // the line's width before weakIdx
  size_t next_ = 0;
  float lineWidth_ = 0;
  float wordWidth_ = 0;
};

}  // namespace

std::vector<LineBounds> breakLines(FontGeneric& font, std::u32string_view text, float wrapWidth,
                                   bool wrapLongWords) {
  return LineBreaker(font, text, wrapWidth, wrapLongWords).run();
}
