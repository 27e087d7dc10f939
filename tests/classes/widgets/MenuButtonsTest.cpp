/*
 * Builds buttons through the MenuButtons and Factory functions and inspects the element tree they
 * return, without pressing anything. Child 0 of a plain button is its up picture and child 1 its
 * down picture; labels and icons hang below those. Many expected sizes and offsets are read from
 * the same loaded art that the buttons use, so a MenuArtScope has to be open before such a button
 * is made. Further tests cover how labels shrink to fit, how the promo banner slides and how
 * CutImage trims its edges.
 */
#include "classes/widgets/MenuButtons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuArtFixture.h"
#include "classes/popups/PopupPanel.h"
#include "classes/widgets/CutImage.h"
#include "classes/widgets/Factory.h"
#include "classes/widgets/TimedButton.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

using M = MenuButtons;

// A picture named by its texture resource and the index of a quad within that texture.
struct QuadRef {
  int res;
  int quad;
};

// The image drawing a button state, the state itself or its first child.
Image* imageOf(BaseElement* state) { return dynamic_cast<Image*>(state); }

// The ASSERT_NE leaves only this helper, so a state that is not an Image is reported under its
// name and the calling test goes on with its next check.
void expectQuad(BaseElement* state, QuadRef expected, const std::string& what) {
  Image* image = imageOf(state);
  ASSERT_NE(image, nullptr) << what;
  EXPECT_EQ(image->texture, textureForResource(expected.res)) << what;
  EXPECT_EQ(image->getDrawQuad(), expected.quad) << what;
}

// What one factory function should produce. The button is made through a function rather than
// stored, so that it is created inside the checking loop, after the capture of diagnostics has
// begun.
struct FactoryRow {
  const char* name;
  std::function<Ref<GenericButton>()> make;
  QuadRef up;
  QuadRef down;
  int buttonID;
  float growth;     // on every side; ignored when the zone is forced
  bool forcedZone;  // the zone is the up quad's rectangle in the uncut picture
  bool labelled;    // a big-font label centred on both pictures
};

// Gives the factories a delegate to point at. Each test declares it before its buttons, so it
// outlives them.
class Presses : public ButtonDelegate {
public:
  void onButtonPressed(int) override {}
};

// Runs every row through the same checks. A row whose up and down quads are equal, such as "image"
// with {121, 3} twice, stands for a button that shows the same picture in both states.
TEST(MenuButtonFactories, EachKindHasItsArtTouchZoneAndLabel) {
  MenuArtScope art("phone");
  Presses d;
  const FactoryRow rows[] = {
      {"long",
       [&] { return M::createButtonWithTextIDDelegate("Play", 100, &d); },
       {5, 0},
       {5, 1},
       100,
       15,
       false,
       true},
      {"short",
       [&] { return M::createShortButtonWithTextIDDelegate("Yes", 0, &d); },
       {10, 0},
       {10, 1},
       0,
       15,
       false,
       true},
      {"timed",
       [&] {
         return Ref<GenericButton>(
             M::createTimedButtonWithTextIDDelegateTimer("Reset", 122, &d, 3));
       },
       {5, 0},
       {5, 1},
       122,
       15,
       false,
       true},
      {"super short with icon",
       [&] { return M::createSuperShortButtonWithImageQuadIDDelegate(16, 5, 101, &d); },
       {16, 0},
       {16, 1},
       101,
       15,
       false,
       false},
      {"super short",
       [&] { return M::createSuperShortButtonDelegate(7, &d); },
       {16, 0},
       {16, 1},
       7,
       15,
       false,
       false},
      {"image",
       [&] { return M::createButtonWithImageQuadIDDelegate(121, 3, 8, &d); },
       {121, 3},
       {121, 3},
       8,
       10,
       false,
       false},
      {"image pair",
       [&] { return M::createButton2WithImageQuad1Quad2IDDelegate(14, 0, 1, 9, &d); },
       {14, 0},
       {14, 1},
       9,
       0,
       false,
       false},
      {"uncut pair",
       [&] { return M::createButtonWithImageQuad1Quad2IDDelegate(121, 0, 1, 4, &d); },
       {121, 0},
       {121, 1},
       4,
       0,
       true,
       false},
      {"back",
       [&] { return M::createBackButtonWithDelegateID(&d, 116); },
       {121, 0},
       {121, 1},
       116,
       0,
       true,
       false},
      {"language",
       [&] { return M::createLanguageButtonWithIDDelegate(114, &d); },
       {5, 0},
       {5, 1},
       114,
       15,
       false,
       false},
      {"round",
       [&] { return M::createRoundPopupButtonWithResQuadButtonIDDelegate(13, 10, 148, &d); },
       {13, 8},
       {13, 9},
       148,
       0,
       false,
       false},
      {"round booster",
       [&] { return M::createRoundPopupButtonWithResQuadButtonIDDelegate(21, 1, 12, &d); },
       {21, 37},
       {21, 36},
       12,
       0,
       false,
       false},
      {"cancel",
       [&] { return M::createCancelPopupButtonDelegate(150, &d); },
       {13, 8},
       {13, 9},
       150,
       0,
       false,
       false},
      {"promo banner",
       [&] { return M::createPromoBanner(&d); },
       {14, 5},
       {14, 5},
       159,
       0,
       false,
       false},
      {"stock image",
       [&] { return Factory::createButtonWithResQuad1Quad2(139, 24, 25); },
       {139, 24},
       {139, 25},
       0,
       10,
       false,
       false},
      {"stock round",
       [&] { return Factory::createRoundPopupButtonWithResQuadIDDelegate(21, 10, 5, &d); },
       {21, 9},
       {21, 8},
       5,
       0,
       false,
       false},
  };
  // Has to exist before the first row.make(), since the count checked after the loop covers the
  // diagnostics raised while the buttons are made.
  AssertionCapture reports;
  for (const FactoryRow& row : rows) {
    SCOPED_TRACE(row.name);
    Ref<GenericButton> button = row.make();
    ASSERT_TRUE(button);
    expectQuad(button->getChild(0), row.up, "up");
    expectQuad(button->getChild(1), row.down, "down");
    EXPECT_EQ(button->buttonID, row.buttonID);
    // The button takes its size from the down picture, which matters where the two pictures differ
    // in size.
    EXPECT_EQ(button->width, button->getChild(1)->width);
    EXPECT_EQ(button->height, button->getChild(1)->height);
    // A forced zone replaces the grown box: it is the up quad's rectangle, placed by the quad's
    // offset in the whole picture, so growth is not looked at for these rows.
    if (row.forcedZone) {
      const Vector offset = getQuadOffset(row.up.res, row.up.quad);
      const Vector size = getQuadSize(row.up.res, row.up.quad);
      EXPECT_EQ(button->forcedTouchZone.x, offset.x);
      EXPECT_EQ(button->forcedTouchZone.y, offset.y);
      EXPECT_EQ(button->forcedTouchZone.w, size.x);
      EXPECT_EQ(button->forcedTouchZone.h, size.y);
    } else {
      // A width of -1 marks a button without a forced zone; its touch area is then its own box
      // widened by the four increments.
      EXPECT_EQ(button->forcedTouchZone.w, -1);
      for (float inc : {button->touchLeftInc, button->touchRightInc, button->touchTopInc,
                        button->touchBottomInc}) {
        EXPECT_EQ(inc, row.growth);
      }
    }
    // Only a Text directly below the state counts as a label. The language button is therefore
    // listed as unlabelled, because its text sits deeper, inside a holder, and the round buttons
    // have an icon in that place.
    for (int state : {0, 1}) {
      auto* label = dynamic_cast<Text*>(button->getChild(state)->getChild(0));
      EXPECT_EQ(label != nullptr, row.labelled) << "state " << state;
      if (label != nullptr) {
        EXPECT_EQ(label->anchor, CENTER);
        EXPECT_EQ(label->parentAnchor, CENTER);
      }
    }
  }
  EXPECT_EQ(reports.count(), 0) << (reports.count() ? reports.messages().front() : "");
}

// Checks that offsets come from the art: a part drawn at some place relative to another keeps that
// distance when the two are put together as parent and child.
TEST(MenuButtonFactories, PicturesSitWhereTheArtistPutThem) {
  MenuArtScope art("retina");
  Presses d;
  Ref<GenericButton> pair = M::createButton2WithImageQuad1Quad2IDDelegate(14, 0, 1, 9, &d);
  const Vector relative = getRelativeQuadOffset(14, 0, 1);
  EXPECT_EQ(pair->getChild(1)->x, relative.x);
  EXPECT_EQ(pair->getChild(1)->y, relative.y);

  // The cross of the round popup button lies on each backing where it was drawn.
  Ref<GenericButton> round = M::createRoundPopupButtonWithResQuadButtonIDDelegate(13, 10, 148, &d);
  // The up and down backings are quads 8 and 9, each with its own offset to icon quad 10, so one
  // shared position would misplace the icon on a backing of another size.
  for (int state : {0, 1}) {
    BaseElement* icon = round->getChild(state)->getChild(0);
    const Vector where = getRelativeQuadOffset(13, state == 0 ? 8 : 9, 10);
    EXPECT_EQ(icon->parentAnchor, TOP | LEFT);
    EXPECT_EQ(icon->x, where.x);
    EXPECT_EQ(icon->y, where.y);
  }

  Ref<GenericButton> back = Factory::createBackButton();
  EXPECT_EQ(back->x, getQuadOffset(139, 24).x);
  EXPECT_EQ(back->y, getQuadOffset(139, 24).y);
  EXPECT_EQ(M::createBackButtonWithDelegateID(&d, 116)->anchor, BOTTOM | LEFT);

  // With both flags on, the element is the pressed base, quad 1, carrying the icon at half opacity
  // as child 0 and the cross as child 1. The cross comes second so that it is drawn over the icon.
  Ref<BaseElement> crossed = M::createAudioElementForQuadWithCrossPressed(2, true, true);
  expectQuad(crossed.get(), {16, 1}, "pressed base");
  expectQuad(crossed->getChild(0), {16, 2}, "icon");
  expectQuad(crossed->getChild(1), {16, 4}, "cross");
  EXPECT_FLOAT_EQ(crossed->getChild(0)->color.a, 0.5f);
  EXPECT_EQ(crossed->getChild(1)->x, getRelativeQuadOffset(16, 1, 4).x);
}

// The toggle holds two whole buttons, b1 for on and b2 for off, each with its own up and down
// picture. Counting the children of the up picture tells them apart: the icon alone, or the icon
// and the cross.
TEST(MenuButtonFactories, TheAudioSwitchShowsTheIconThenTheCrossedIcon) {
  MenuArtScope art;
  Presses d;
  Ref<ToggleButton> music = M::createAudioButtonWithQuadDelegateID(3, &d, 110);
  EXPECT_EQ(music->buttonID, 110);
  EXPECT_EQ(music->b1->getChild(0)->childsCount(), 1) << "no cross while on";
  EXPECT_EQ(music->b2->getChild(0)->childsCount(), 2) << "the cross while off";
  expectQuad(music->b2->getChild(1), {16, 1}, "off, pressed");
}

// A locale without a flag of its own, here "xx", gets the same quad 10 as "en".
TEST(MenuButtonFactories, TheLanguageButtonShowsTheFlagOfTheLocale) {
  MenuArtScope art;
  Presses d;
  const std::pair<const char*, int> flags[] = {{"ru", 7},  {"de", 8},  {"fr", 9},  {"ja", 11},
                                               {"zh", 12}, {"ko", 13}, {"es", 14}, {"br", 15},
                                               {"it", 16}, {"nl", 17}, {"en", 10}, {"xx", 10}};
  for (const auto& [locale, quad] : flags) {
    // The locale must be set before the button is made, because the flag is chosen during
    // creation.
    setCurrentLocale(locale);
    Ref<GenericButton> button = M::createLanguageButtonWithIDDelegate(114, &d);
    BaseElement* holder = button->getChild(0)->getChild(0);
    BaseElement* label = holder->getChild(0);
    expectQuad(label->getChild(0), {121, quad}, locale);
    // The holder is as wide as label and flag together; the flag's offset of 10 is not counted in
    // that width.
    EXPECT_EQ(holder->width, label->width + label->getChild(0)->width) << locale;
    EXPECT_EQ(label->getChild(0)->x, 10) << locale;
  }
  // The current locale is global and outlasts this test, so the last value of the loop, "xx", must
  // not be left for the tests that follow.
  setCurrentLocale("en");
}

// The rule's own cases: a label that fits keeps its scale, one that needs a
// scale r below it gets r or r cut to the nearest x.x5 below, never under 0.5.
TEST(MenuButtonFactories, LabelsScaleDownToFitByTheRule) {
  struct Case {
    float needed;  // the scale at which the label would just fit
    float from;
    float scale;
  };
  // Worked through: 1 / 1.3 is about 0.769 and drops to 0.75, while 0.72 and 0.74 have a second
  // decimal under 5 and stay as they are. A label needing 0.4 stops at 0.5 and so remains too
  // wide. A label starting at 0.6 that would fit at 0.8 is not enlarged.
  const Case cases[] = {
      {1 / 1.3f, 1, 0.75f}, {0.72f, 1, 0.72f}, {0.4f, 1, 0.5f},   {0.8f, 0.6f, 0.6f},
      {2, 1.2f, 1.2f},      {0.76f, 1, 0.75f}, {0.74f, 1, 0.74f}, {0.999f, 1, 0.95f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(labelScaleToFit(100, 100 * c.needed, c.from), c.scale, 1e-5f)
        << c.needed << " from " << c.from;
  }
}

// Three factories get the same overlong text: the plain one leaves it at full size, the
// auto-scaling one stops at the floor of 0.5, and the one with the scale flag shrinks it until it
// fits.
TEST(MenuButtonFactories, LongLabelsShrinkOnlyWhereAsked) {
  MenuArtScope art;
  Presses d;
  const std::string longText = "A label much too long for any button";
  auto labelScale = [](GenericButton& b, int state) {
    return b.getChild(state)->getChild(0)->scaleX;
  };
  Ref<GenericButton> plain = M::createShortButtonWithTextIDDelegate(longText, 1, &d);
  EXPECT_EQ(labelScale(*plain, 0), 1);

  Ref<GenericButton> fitted = M::createButtonWithTextAutoScaleFromIDDelegate(longText, 1, 1, &d);
  EXPECT_EQ(labelScale(*fitted, 0), 0.5f);
  EXPECT_EQ(labelScale(*fitted, 1), 0.5f);

  Ref<GenericButton> shrunk = M::createButtonWithTextIDDelegateScaleText(longText, 1, &d, true);
  BaseElement* label = shrunk->getChild(0)->getChild(0);
  EXPECT_LT(label->scaleX, 1);
  // The label must fit the picture's width less 30, and a scale larger by 0.05 must not fit, so
  // the label is not shrunk further than one such step requires.
  EXPECT_LE(label->width * label->scaleX, shrunk->getChild(0)->width - 30);
  EXPECT_GT(label->width * (label->scaleX + 0.05f), shrunk->getChild(0)->width - 30);
  EXPECT_EQ(labelScale(*shrunk, 1), label->scaleX);
}

// The labels of one row share one size: the smallest scale among them, on
// both pictures of every button; a row of popup buttons is made so.
TEST(MenuButtonFactories, TheLabelsOfARowShareOneSize) {
  MenuArtScope art;
  Presses d;
  auto labelScale = [](GenericButton& b, int state) {
    return b.getChild(state)->getChild(0)->scaleX;
  };
  std::vector<Ref<GenericButton>> row = {
      M::createShortButtonWithTextAutoScaleFromIDDelegate("Ok", 1, 1, &d),
      M::createShortButtonWithTextAutoScaleFromIDDelegate("Much too long", 1, 2, &d)};
  // Read before createButtonRow, which changes the scales of these same buttons in place.
  const float smallest = labelScale(*row[1], 0);
  // If both labels began at the same scale, the checks below would pass without the row having
  // evened anything out.
  ASSERT_LT(smallest, labelScale(*row[0], 0));
  Ref<HBox> box = createButtonRow(10, row);
  for (const Ref<GenericButton>& button : row) {
    EXPECT_EQ(labelScale(*button, 0), smallest);
    EXPECT_EQ(labelScale(*button, 1), smallest);
  }
}

// Without resources the button has no width: making it must still end.
TEST(MenuButtonFactories, AFittedLabelWithoutArtKeepsItsSize) {
  Presses d;
  Ref<GenericButton> bare = M::createButtonWithTextIDDelegateScaleText("Label", 1, &d, true);
  ASSERT_TRUE(bare);
  // Measured as in the test for long labels, a width of 0 leaves 0 - 30 = -30 for the text, which
  // no positive scale can meet, so the label has to be left alone instead of shrunk step by step.
  EXPECT_EQ(bare->getChild(0)->getChild(0)->scaleX, 1);
}

// The banner hangs from the bottom right corner and y grows downwards, so y equal to its height
// puts it wholly below the edge. Timeline 0 brings it in and timeline 1 takes it out, each done
// after 0.3 s. On the "tall" profile both resting places lie 88 lower.
TEST(MenuButtonFactories, ThePromoBannerRestsBelowTheScreenAndSlides) {
  for (const char* profile : {"retina", "tall"}) {
    MenuArtScope art(profile);
    Presses d;
    const float lift = std::string(profile) == "tall" ? 88 : 0;
    Ref<GenericButton> banner = M::createPromoBanner(&d);
    EXPECT_EQ(banner->anchor, BOTTOM | RIGHT);
    EXPECT_EQ(banner->parentAnchor, BOTTOM | RIGHT);
    EXPECT_EQ(banner->y, banner->height + lift) << profile;
    banner->playTimeline(0);
    banner->update(0.3f);
    EXPECT_EQ(banner->y, lift) << profile;
    banner->playTimeline(1);
    banner->update(0.3f);
    EXPECT_EQ(banner->y, banner->height + lift) << profile;
  }
}

// Flags that name no side, such as CENTER or HCENTER, cut nothing and raise one diagnostic
// instead.
TEST(CutImage, CutsOneTexelFromTheNamedSidesOnly) {
  struct Case {
    int flags;
    int top, bottom, left, right;
    int reports;
  };
  const Case cases[] = {{BOTTOM | RIGHT, 0, 1, 0, 1, 0},
                        {TOP | LEFT, 1, 0, 1, 0, 0},
                        {TOP, 1, 0, 0, 0, 0},
                        {CENTER, 0, 0, 0, 0, 1},
                        {HCENTER, 0, 0, 0, 0, 1}};
  MenuArtScope art;
  for (const Case& c : cases) {
    // A fresh image for each case keeps the cuts of one case from showing up in the next.
    Ref<CutImage> image = Image::createWithResIDQuad<CutImage>(121, 0);
    // Starts after the image is made, so that only the reports of setCutFrom are counted.
    AssertionCapture reports;
    image->setCutFrom(c.flags);
    EXPECT_EQ(image->cutTop, c.top) << c.flags;
    EXPECT_EQ(image->cutBottom, c.bottom) << c.flags;
    EXPECT_EQ(image->cutLeft, c.left) << c.flags;
    EXPECT_EQ(image->cutRight, c.right) << c.flags;
    EXPECT_EQ(reports.count(), c.reports) << c.flags;
  }
}

}  // namespace
