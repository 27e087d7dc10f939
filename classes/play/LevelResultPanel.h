#pragma once

#include <string>

#include "classes/widgets/LayoutFrame.h"
#include "tillerkit/visual/BaseElement.h"

class ButtonDelegate;
class Random;
class Text;

// The panel over a won level's closed box: the stars taken, a line chosen by
// their number, the star bonus counting into the score and then the level
// time counting down into it, a closing line, the improved-result stamp, the
// replay, next and menu buttons, the hint panel and a holder for a promotion
// letter; three-star wins add confetti over everything.
//
// Built once, disabled; the level controller fills the stars, texts and
// values, then start() fades the panel in and count() runs one frame of the
// counting while its box stays closed. Positions come from the marks of the
// result atlas (moved down 88 on the tall phone screen). Main thread only.
class LevelResultPanel : public LayoutFrame {
public:
  static constexpr int RESOURCE = 229;
  static constexpr int STAMP_RESOURCE = 390;  // language-mapped
  static constexpr int HINT_PANEL_RESOURCE = 236;
  static constexpr int CONFETTI_PIECES = 70;

  // Steps of the counting (raState), each lasting raDelay from its start.
  enum Step : int {
    STEP_SETUP = -1,
    STEP_STAR_BONUS_IN = 1,   // 1.0 s: the star bonus title and value appear
    STEP_STAR_BONUS = 2,      // 1.0 s: the star bonus counts into the score
    STEP_STAR_BONUS_OUT = 3,  // 0.2 s
    STEP_TIME_IN = 4,         // 0.2 s
    STEP_TIME = 5,            // 1.0 s: the time counts down into the score
    STEP_TIME_OUT = 6,        // 0.2 s
    STEP_CLOSING_LINE = 7,    // 0.2 s
    STEP_BOOSTER_LINE = 8,    // 1.0 s: after a booster, only the closing line
    STEP_FINISHED = 9,
  };

  // The buttons report to `buttons` (not retained): replay 7, next 8, menu 4
  // and the hint panel's 11.
  explicit LevelResultPanel(ButtonDelegate* buttons);

  // Counts one more result screen, resets the counting, hides the values and
  // fades the panel in; with `boosterUsed` only the booster line is shown.
  void start(bool boosterUsed);
  // One frame of the counting.
  void count(float dt);
  // The time as the panel shows it: minutes and seconds of the time rounded
  // to the nearest second ("1:00" for 59.5 s).
  static std::string timeText(float seconds);
  // Seventy pieces of confetti along the panel's top.
  void showConfetti(Random& random);
  // The counted texts fully opaque again (each transition starts so).
  void resetTextAlpha();
  // The next button's pressed look flashes twice (the first level's nudge).
  void flashNextButton();
  // Fades out, as when the next level opens under the panel.
  void fadeOut();
  // Disables the panel and drops its confetti.
  void close();

  Text* text(const char* childName);

  // Set by the level controller before start(): the level's values.
  float time = 0;
  int starBonus = 0;
  int timeBonus = 0;
  int score = 0;
  bool shouldShowImprovedResult = false;
  bool shouldShowConfetti = false;
  bool superpowers = false;

  // The counting.
  int raState = 0;
  float raDelay = 0;
  float ctime = 0;
  int cstarBonus = 0;
  int cscore = 0;

  Ref<BaseElement> stamp;  // the stamp's picture
  Ref<BaseElement> confettiAnims;

private:
  void addStars();
  void addTexts();
  void addStamp();
  void addButtons(ButtonDelegate* buttons);
  void addHintPanel(ButtonDelegate* buttons);
  // Places a child at a mark of the result atlas (+88 on the tall screen).
  void placeAt(BaseElement* element, int quad, float dx = 0);
  void runStep();
  void endStep();
  void setUp();
  void fadeTexts(float alpha, bool withScore);
  void showNumber(const char* childName, int value);
  // The title and its value (when it has one) laid out on the card: each
  // at its mark, the value moved right when they meet, the title kept
  // within the card's label room and made smaller when the row is wider.
  void fitLabelsToCard();
  float tallShift() const;
};
