// The main menu and the options as the player sees them in languages whose
// letters the bitmap fonts lack: the game starts in the device's language,
// and the run-time glyphs are drawn on the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/widgets/ElementTree.h"
#include "platform/PngWriter.h"
#include "platform/Window.h"
#include "support/ScopedEnv.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

class MenuLanguagesTest : public GameTest {
protected:
  RgbaImage screen() {
    return game->app().window()->readPixels(Application::sharedCanvas()->viewFramebuffer());
  }
  // Kept for a look when GULPO_SCREENSHOTS names a folder.
  static void keep(const RgbaImage& image, const std::string& name) {
    const char* folder = std::getenv("GULPO_SCREENSHOTS");
    if (folder != nullptr && *folder != '\0') writePng(std::string(folder) + "/" + name, image);
  }
  static Text* shownText(BaseElement* root, const std::string& string) {
    return dynamic_cast<Text*>(findElement(root, [&](BaseElement* e) {
      auto* text = dynamic_cast<Text*>(e);
      return text != nullptr && text->getString().value_or("") == string;
    }));
  }
};

// The big font's letters: white with a dark outline.
struct LetterPixels {
  int white = 0;
  int dark = 0;
};

LetterPixels letterPixelsIn(const RgbaImage& image, const BaseElement& text) {
  const float scale = static_cast<float>(image.width) / SCREEN_WIDTH;
  LetterPixels found;
  for (int y = static_cast<int>(text.drawY * scale); y < (text.drawY + text.height) * scale; ++y) {
    for (int x = static_cast<int>(text.drawX * scale); x < (text.drawX + text.width) * scale; ++x) {
      // The image's rows run from the bottom of the screen up.
      const std::uint8_t* p = image.at(x, image.height - 1 - y);
      found.white += p[0] > 230 && p[1] > 230 && p[2] > 230 ? 1 : 0;
      found.dark += p[0] + p[1] + p[2] < 150 ? 1 : 0;
    }
  }
  return found;
}

TEST_F(MenuLanguagesTest, TheMainMenuAndTheOptionsAreDrawnInTheDevicesLanguage) {
  const struct {
    const char* environment;
    const char* locale;
    const char* play;
    const char* language;
  } cases[] = {{"ja_JP.UTF-8", "ja", "プレイ", "言語"}, {"ru_RU.UTF-8", "ru", "Играть", "Язык"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    ScopedEnv env("LC_ALL", c.environment);
    ASSERT_TRUE(launch().ready()) << game->error();
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    MenuController* menu = game->menu();
    game->frames(30);
    EXPECT_EQ(currentLocale(), c.locale);
    const struct {
      int view;
      const char* text;
      std::string picture;
    } views[] = {{MENU_VIEW_MAIN, c.play, std::string("menu-main-") + c.locale + ".png"},
                 {MENU_VIEW_OPTIONS, c.language, std::string("menu-options-") + c.locale + ".png"}};
    for (const auto& v : views) {
      menu->showView(v.view);
      game->frames(30);
      Text* label = shownText(menu->getView(v.view), v.text);
      ASSERT_NE(label, nullptr) << v.text;
      const RgbaImage picture = screen();
      keep(picture, v.picture);
      const LetterPixels letters = letterPixelsIn(picture, *label);
      // The button under the label has neither. (Two short words of the
      // small run-time letters have some 100 white pixels.)
      EXPECT_GT(letters.white, 80) << v.text;
      EXPECT_GT(letters.dark, 40) << v.text;
    }
  }
}

}  // namespace
