// The lines of the menu's wrapped texts stand apart on the screen, in every
// language the game ships: the About text drawn alone has a clear row of
// pixels between each line and the next.

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdlib>
#include <string>

#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/GameStrings.h"
#include "platform/Window.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kAboutText = 92;
const char* const kLanguages[] = {"en", "ru", "de", "fr", "ko", "ja", "br", "es", "it", "nl", "zh"};

class MenuTextLinesTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
  // The text alone over a plain grey screen, placed by a drawing of its view.
  RgbaImage drawAlone(BaseElement& view, Text& text) {
    game->frames(1);  // the frame leaves the canvas's context current
    GLCanvas* canvas = Application::sharedCanvas();
    gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, canvas->viewFramebuffer());
    gl().disable(GL_SCISSOR_TEST);
    view.draw();
    gl().clearColor(0.5f, 0.5f, 0.5f, 1);
    gl().clear(GL_COLOR_BUFFER_BIT);
    gl().enable(GL_TEXTURE_2D);
    gl().enable(GL_BLEND);
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl().color4f(1, 1, 1, 1);
    text.draw();
    return game->app().window()->readPixels(canvas->viewFramebuffer());
  }
};

// Runs of rows holding ink (pixels off the grey), top to bottom.
int inkRuns(const RgbaImage& image) {
  int runs = 0;
  bool inRun = false;
  for (int y = 0; y < image.height; ++y) {
    bool ink = false;
    for (int x = 0; x < image.width && !ink; ++x) {
      const std::uint8_t* p = image.at(x, y);
      ink = std::abs(p[0] - 128) > 24 || std::abs(p[1] - 128) > 24 || std::abs(p[2] - 128) > 24;
    }
    runs += ink && !inRun ? 1 : 0;
    inRun = ink;
  }
  return runs;
}

TEST_P(MenuTextLinesTest, TheAboutTextsLinesLeaveRoomBetweenThem) {
  ASSERT_TRUE(launch({}, GetParam()).ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  MenuController* menu = game->menu();
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    setCurrentLocale(language);
    Application::sharedAppSettings()->setString(SETTING_LOCALE, language);
    menu->changeLang();
    BaseElement* view = menu->getView(MENU_VIEW_ABOUT);
    const std::string aboutText = gameString(gameStringID(kAboutText));
    auto* about = dynamic_cast<Text*>(findElement(view, [&](BaseElement* e) {
      auto* text = dynamic_cast<Text*>(e);
      return text != nullptr && text->getString().value_or("") == aboutText;
    }));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(inkRuns(drawAlone(*view, *about)), about->formattedStrings->count());
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuTextLinesTest, ::testing::Values("phone", "retina"));

}  // namespace
