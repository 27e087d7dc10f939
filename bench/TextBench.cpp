// Text layout of a long paragraph, and the cost of letters a bitmap font
// lacks appearing for the first time (rendered, placed and made a texture).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/font/Font.h"
#include "tillerkit/visual/font/SystemFont.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// A bitmap font of the basic Latin letters, digits and punctuation, each a
// glyph 12 pixels wide and 42 high (the big font's line box).
Ref<Font> latinFont() {
  std::u32string chars;
  for (char32_t c = U'!'; c <= U'~'; ++c) chars.push_back(c);
  const int count = static_cast<int>(chars.size());
  Ref<Texture2D> texture =
      create<Texture2D>(nullptr, PIXEL_FORMAT_A8, 12 * count, 42, TextureSize{12.0 * count, 42});
  texture->setQuadsCapacity(count);
  for (int i = 0; i < count; ++i) {
    const Rectangle rect{12.0f * i, 0, 12, 42};
    texture->setQuadAt(&rect, i);
  }
  Ref<Font> font = create<Font>(toUtf8(chars), texture.get(), nullptr);
  font->setCharOffsetLineOffsetSpaceWidth(-1, -12, 10);
  return font;
}

// 2,000 characters of words of 3 to 9 letters with a comma or a full stop now and then.
std::string paragraph() {
  std::string text;
  for (int word = 0; text.size() < 2000; ++word) {
    const int letters = 3 + (word * 7) % 7;
    for (int k = 0; k < letters; ++k)
      text.push_back(static_cast<char>('a' + (word * 5 + k * 3) % 26));
    text += (word % 9 == 8) ? ". " : (word % 5 == 4) ? ", " : " ";
  }
  text.resize(2000);
  return text;
}

void BM_TextLayoutOfAParagraph(benchmark::State& state) {
  Ref<Font> font = latinFont();
  Ref<Text> text = create<Text>(font.get());
  const std::string s = paragraph();
  for (auto _ : state) {
    text->setStringAndWidth(s, 600);
    benchmark::DoNotOptimize(text->stringLength);
  }
  state.counters["lines"] = static_cast<double>(text->formattedStrings->count());
}
BENCHMARK(BM_TextLayoutOfAParagraph)->Unit(benchmark::kMicrosecond);

void BM_FirstAppearanceOf50RunTimeLetters(benchmark::State& state) {
  Ref<Font> latin = latinFont();
  std::u32string letters;
  for (char32_t c = U'А'; letters.size() < 32; ++c) letters.push_back(c);  // Cyrillic capitals
  for (char32_t c = U'α'; letters.size() < 50; ++c) letters.push_back(c);  // Greek small letters
  const std::string s = toUtf8(letters);
  for (auto _ : state) {
    state.PauseTiming();
    Ref<SystemFont> font = create<SystemFont>(0, latin.get());
    Ref<Text> text = create<Text>(font.get());
    state.ResumeTiming();
    text->setString(s);
    benchmark::DoNotOptimize(font->totalCharmaps());
    state.PauseTiming();
    text.reset();
    font.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstAppearanceOf50RunTimeLetters)->Unit(benchmark::kMicrosecond);

}  // namespace
