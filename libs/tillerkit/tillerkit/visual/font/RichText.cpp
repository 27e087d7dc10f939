/*
 * Turns a marked-up string into a tree of lines and pieces in one left-to-right scan. The builder
 * cuts the text at spaces, '*', newlines and tags; a word becomes a Text styled by the layout
 * state of that moment and goes to the line flow, which appends it to the current line or opens a
 * new one. Tags change only that state, except the element tag, which places a piece itself.
 * Placed pieces are not restyled, so the word before a tag has to be placed before the tag is
 * read. The lines are stacked, and the root gets its size, only at the end.
 */
#include "tillerkit/visual/font/RichText.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// The cap keeps a long run of digits from growing to infinity.
constexpr float kLargestNumber = 2147483647.0f;

// What tags set; applies to every piece made after the tag.
struct LayoutState {
  float color[4] = {255, 255, 255, 255};
  bool bigFont = true;
  int align = HCENTER;
  int flow = RIGHT;
  Vector scale{1, 1};
  Vector offset{0, 0};
  float rotation = 0;
  // Whether the next piece may move to a new line: set by a space or '*', cleared by a newline or
  // a tag.
  bool breakPending = false;
};

// Flows pieces into lines.
class LineFlow {
public:
  explicit LineFlow(float maxWidth) : maxWidth_(maxWidth) {}

  // Adds the piece to the current line, or to a new one when wrapping is
  // allowed and it would overflow; `remake` builds the piece again for a new
  // line (null when the piece never moves on its own).
  void add(Ref<BaseElement> piece, const LayoutState& state, bool mayWrap,
           const std::function<Ref<BaseElement>()>& remake) {
    if (lines_.empty()) startLine(state);
    BaseElement* line = lines_.back().get();
    // The piece's x still holds just its offset here. With a maximum of 100 and a line of 70, a
    // piece 40 wide fits at scale 0.5 (90) and wraps at scale 1 (110).
    if (mayWrap && maxWidth_ != 0 &&
        line->width + piece->width * piece->scaleX + piece->x > maxWidth_) {
      startLine(state);
      // Built again rather than moved, because a word that opens a wrapped line drops the space it
      // carried.
      piece = remake();
      if (!piece) return;
    }
    attach(lines_.back().get(), piece.get(), state);
  }

  // A line keeps the alignment in force when it is started. The first line waits for its first
  // piece, so tags at the head of the text still count for it; later lines exist from the newline
  // or wrap on, and an alignment tag read after that acts from the next line.
  void startLine(const LayoutState& state) {
    Ref<BaseElement> line = create<BaseElement>();
    line->setAnchorParentAnchor(state.align | TOP, state.align | TOP);
    lines_.push_back(line);
  }

  // Stacks the lines into the rich text.
  void finish(BaseElement* root) {
    float y = 0;
    float widest = 0;
    for (const Ref<BaseElement>& line : lines_) {
      // Lines hang from the root's top, so y is the sum of the heights above: 30, 20 and 25 give
      // 0, 30 and 50, and a root 75 high.
      line->y = y;
      y += line->height;
      widest = std::max(widest, line->width);
      root->addChild(line.get());
    }
    root->height = y;
    root->width = widest;
  }

private:
  void attach(BaseElement* line, BaseElement* piece, const LayoutState& state) {
    const float ox = piece->x;
    const float oy = piece->y;
    // Looked up before addChild, or the first piece would find itself.
    BaseElement* first = firstPiece(line);
    // Only the first piece sets the height; a taller one later in the line does not raise it.
    if (first == nullptr) line->height = piece->height * piece->scaleY + piece->y;
    line->addChild(piece);
    // Pieces are anchored to the line's left edge, or to its right edge in left flow, and move
    // away from it by the width used so far. A piece 40 wide at scale 0.5 shrinks by 10 on either
    // side, so right flow then pulls it back by 10.
    const float s = state.flow == LEFT ? -1.0f : 1.0f;
    piece->x += s * line->width;
    // A scaled piece keeps its edge at the flow position (elements scale about their centre).
    piece->x += -0.5f * s * piece->width * (1 - piece->scaleX);
    line->width += ox + piece->width * piece->scaleX;
    piece->y = first == nullptr ? oy * 0.5f : oy - first->y;
  }

  static BaseElement* firstPiece(BaseElement* line) {
    for (Object* child : *line->getChilds()) {
      if (child != nullptr) return static_cast<BaseElement*>(child);
    }
    return nullptr;
  }

  float maxWidth_;
  std::vector<Ref<BaseElement>> lines_;
};

// Good for one build: neither the state nor the lines are reset afterwards.
class RichTextBuilder {
public:
  RichTextBuilder(std::u32string s, int bigFnt, int smallFnt, float scaleFactor, float maxWidth,
                  const std::vector<Ref<BaseElement>>* elements)
      : s_(std::move(s)),
        n_(s_.size()),
        bigFnt_(bigFnt),
        smallFnt_(smallFnt),
        scaleFactor_(scaleFactor),
        elements_(elements),
        flow_(maxWidth) {}

  void build(BaseElement* root) {
    size_t wordStart = 0;
    size_t i = 0;
    while (i < n_) {
      const char32_t c = s_[i];
      if (c == U' ' || c == U'*') {
        placeWord(wordStart, i, false);
        // The space stays at the front of the word it starts, '*' belongs to no word: "ab cd*ef"
        // gives "ab", " cd" and "ef".
        wordStart = c == U' ' ? i : i + 1;
        state_.breakPending = true;
        ++i;
      } else if (c == U'\n') {
        // Placed even when empty, so that a blank line has a piece to take its height from.
        placeWord(wordStart, i, true);
        flow_.startLine(state_);
        state_.breakPending = false;
        wordStart = ++i;
      } else if (c == U'[') {
        placeWord(wordStart, i, false);
        const std::optional<size_t> after = readTag(i);
        // What follows a tag stays on the line up to the next space or '*': in "a [h]b" the space
        // may still wrap, the "b" may not.
        state_.breakPending = false;
        if (!after) {
          wordStart = i = n_;  // a tag cut off by the end ends the scan
          break;
        }
        wordStart = i = *after;
      } else {
        ++i;
      }
    }
    placeWord(wordStart, n_, false);
    flow_.finish(root);
  }

private:
  // --- Tags ---------------------------------------------------------------

  // Reads the tag at `at` (an opening bracket); answers where the text goes
  // on, or none when the tag runs past the end of the string.
  std::optional<size_t> readTag(size_t at) {
    if (at + 1 >= n_) return cutOff();
    const char32_t letter = s_[at + 1];
    switch (letter) {
      case U'#':
        return readColour(at);
      case U'h':
      case U'l':
      case U'c':
      case U'r':
      case U'L':
      case U'R':
        if (!expectClosing(at + 2)) return cutOff();
        applyLetter(letter);
        return at + 3;
      case U'/':
        if (at + 3 >= n_) return cutOff();
        // Any letter but 'h' after the slash is consumed without effect.
        expectClosing(at + 3);
        if (s_[at + 2] == U'h') state_.bigFont = false;
        return at + 4;
      case U'i':
      case U'o':
      case U's':
      case U'a':
        return readNumbers(at, letter);
      // So "[bold]" goes on as the text "old]".
      default:
        return at + 2;  // the bracket and the letter are dropped
    }
  }

  std::optional<size_t> cutOff() {
    reportAssertion("Rich text tag cut off by the end of the string");
    return std::nullopt;
  }

  // False when the position is past the end; reports a missing bracket.
  bool expectClosing(size_t pos) { return expectChar(pos, U']'); }
  // Only the string's end stops a tag. A wrong character is reported and then consumed as if it
  // were the wanted one, so "[h!a" selects the big font and goes on at "a".
  bool expectChar(size_t pos, char32_t wanted) {
    if (pos >= n_) return false;
    if (s_[pos] != wanted) reportAssertion("Malformed rich text tag at " + std::to_string(pos));
    return true;
  }

  void applyLetter(char32_t letter) {
    switch (letter) {
      case U'h':
        state_.bigFont = true;
        break;
      case U'l':
        state_.align = LEFT;
        break;
      case U'c':
        state_.align = HCENTER;
        break;
      case U'r':
        state_.align = RIGHT;
        break;
      case U'L':
        state_.flow = LEFT;
        break;
      default:
        state_.flow = RIGHT;
        break;
    }
  }

  static int hexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return 0;
  }

  std::optional<size_t> readColour(size_t at) {
    const size_t sign = at + 1;
    // Checked before any channel is written, so a cut-off tag leaves the colour as it was. For a
    // tag at 0 the closing bracket is at 10 and the text goes on at 11.
    if (sign + 9 >= n_) return cutOff();
    for (int k = 0; k < 4; ++k) {
      // A character that is no hex digit counts as 0: "8G" gives 8 * 16 + 0 = 128.
      state_.color[k] =
          static_cast<float>(hexValue(s_[sign + 1 + 2 * k]) * 16 + hexValue(s_[sign + 2 + 2 * k]));
    }
    expectClosing(sign + 9);
    return sign + 10;
  }

  // Decimal digits from `pos` (an optional minus sign first, which negates
  // only when `signed`); `missing` when there are none. Saturates.
  float readNumber(size_t& pos, bool isSigned, float missing) {
    bool negative = false;
    // An unsigned number still consumes the minus sign: "[a:-90]" gives 90.
    if (pos < n_ && s_[pos] == U'-') {
      negative = isSigned;
      ++pos;
    }
    bool any = false;
    float value = 0;
    while (pos < n_ && s_[pos] >= U'0' && s_[pos] <= U'9') {
      value = std::min(value * 10 + static_cast<float>(s_[pos] - U'0'), kLargestNumber);
      any = true;
      ++pos;
    }
    if (!any) value = missing;
    return negative ? -value : value;
  }

  // Nothing is applied until the whole tag is read. In "[o:5]ab" the ']' is taken for the second
  // colon, the missing number becomes 0, "a" is taken for the bracket and the text goes on at "b",
  // with two reports.
  std::optional<size_t> readNumbers(size_t at, char32_t letter) {
    size_t pos = at + 2;
    if (!expectChar(pos, U':')) return cutOff();
    ++pos;
    const bool pair = letter == U'o' || letter == U's';
    const float missing = letter == U's' ? 100.0f : 0.0f;
    const float first = readNumber(pos, pair, missing);
    float second = 0;
    if (pair) {
      if (!expectChar(pos, U':')) return cutOff();
      ++pos;
      second = readNumber(pos, true, missing);
    }
    if (!expectClosing(pos)) return cutOff();
    applyNumbers(letter, first, second);
    return pos + 1;
  }

  void applyNumbers(char32_t letter, float first, float second) {
    if (letter == U'o') {
      state_.offset = Vector{first, second};
    } else if (letter == U's') {
      state_.scale = Vector{first / 100.0f, second / 100.0f};
    } else if (letter == U'a') {
      state_.rotation = first;
    } else {
      // Numbers saturate at 2^31 as a float, which no int holds: such an
      // index is out of range, and converting it would be undefined.
      placeElement(first < kLargestNumber ? static_cast<int>(first) : -1);
    }
  }

  // --- Pieces -------------------------------------------------------------

  void placeWord(size_t start, size_t end, bool atNewline) {
    if (start >= end && !atNewline) return;
    const std::u32string word = s_.substr(start, end > start ? end - start : 0);
    const bool mayWrap = state_.breakPending;
    // The flow calls this, if at all, before add returns, so both attempts see the same state_.
    flow_.add(makeText(word, false), state_, mayWrap,
              [this, word] { return makeText(word, true); });
  }

  Ref<BaseElement> makeText(std::u32string word, bool secondAttempt) const {
    replaceNbsp(word);
    if (secondAttempt && !word.empty() && word.front() == U' ') word.erase(0, 1);
    // In left flow a word stands to the left of the one before it, so its gap has to be on its
    // right: " bb" becomes "bb ".
    if (state_.flow == LEFT && word.find_first_not_of(U' ') != std::u32string::npos) {
      const size_t spaces = word.find_first_not_of(U' ');
      word = word.substr(spaces) + word.substr(0, spaces);
    }
    Ref<Text> piece =
        Text::createWithFontAndString(state_.bigFont ? bigFnt_ : smallFnt_, toUtf8(word));
    piece->setShouldSetLineOffsetHeight(true);
    piece->color = RGBAColor{state_.color[0] / 255, state_.color[1] / 255, state_.color[2] / 255,
                             state_.color[3] / 255};
    piece->updateDrawerValues();
    arrange(piece.get());
    return piece;
  }

  // Runs after the text was cut at spaces, so the spaces made here do not split a word: "anbsp;b"
  // is the single piece "a b".
  static void replaceNbsp(std::u32string& word) {
    static const std::u32string marker = U"nbsp;";
    for (size_t at = word.find(marker); at != std::u32string::npos;
         at = word.find(marker, at + 1)) {
      word[at] = U' ';
      word.erase(at + 1, marker.size() - 1);
    }
  }

  // Has to run before the piece is added to the flow, which reads the offset from its position and
  // the scale for its width. "[s:50:50]" with a scale factor of 0.5 gives 0.25; the offset is not
  // multiplied by the factor.
  void arrange(BaseElement* piece) const {
    piece->scaleX = state_.scale.x * scaleFactor_;
    piece->scaleY = state_.scale.y * scaleFactor_;
    piece->setPosition(state_.offset);
    piece->rotation = state_.rotation;
    const int anchors = state_.flow == LEFT ? (VCENTER | RIGHT) : (VCENTER | LEFT);
    piece->setAnchorParentAnchor(anchors, anchors);
  }

  // An inserted element loses its own scale, position, rotation and anchors to the current state,
  // and it never wraps. An index outside the list or an empty entry is skipped without a report.
  void placeElement(int index) {
    if (elements_ == nullptr || index < 0 || index >= static_cast<int>(elements_->size())) return;
    Ref<BaseElement> element = (*elements_)[index];
    if (!element) return;
    if (element->parent != nullptr) {
      reportAssertion("Rich text element " + std::to_string(index) + " is already in a tree");
      return;
    }
    arrange(element.get());
    flow_.add(element, state_, false, nullptr);
  }

  // Declared before n_ on purpose: members are initialised in this order, and n_ takes its length
  // from s_ once the string has been moved in.
  std::u32string s_;
  size_t n_;
  int bigFnt_;
  int smallFnt_;
  float scaleFactor_;
  const std::vector<Ref<BaseElement>>* elements_;
  LayoutState state_;
  LineFlow flow_;
};

}  // namespace

Ref<RichText> RichText::createWithStringAndBaseElementsBigFntSmallFntScaleFactorMaxWidthElements(
    const std::string& s, int bigFnt, int smallFnt, float scaleFactor, float maxWidth,
    const std::vector<Ref<BaseElement>>* elements) {
  Ref<RichText> text = create<RichText>();
  // Positions in the scan and in its reports count code points, not bytes.
  RichTextBuilder(toCodePoints(s), bigFnt, smallFnt, scaleFactor, maxWidth, elements)
      .build(text.get());
  return text;
}
