#pragma once

#include <string>
#include <vector>

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/ToggleButton.h"

class TimedButton;

// The buttons of the menus, the popups, the level screen and the promotion
// views, so that every button of one kind has the same art, label font,
// label fitting and touch zone. The menu controller offers them as its own
// class operations (it derives from this class).
//
// Text buttons carry their label twice, once on the up and once on the down
// picture, centred, in the big font; both labels always have the same scale.
// Delegates are not retained. A picture missing from the resources is
// reported and leaves an empty element in its place.
class MenuButtons {
public:
  // The long button; with scaleText its label shrinks by 0.05 steps until it
  // fits the button less a margin of 30 / 60 / 120.
  static Ref<GenericButton> createButtonWithTextIDDelegateScaleText(const std::string& text,
                                                                    int buttonID,
                                                                    ButtonDelegate* delegate,
                                                                    bool scaleText);
  static Ref<GenericButton> createButtonWithTextIDDelegate(const std::string& text, int buttonID,
                                                           ButtonDelegate* delegate);
  // The long button with its label at `autoScaleFrom`, or smaller when the
  // label does not fit the button less 25 / 50 / 100 (never below 0.5).
  static Ref<GenericButton> createButtonWithTextAutoScaleFromIDDelegate(const std::string& text,
                                                                        float autoScaleFrom,
                                                                        int buttonID,
                                                                        ButtonDelegate* delegate);
  // The short button, fitted as above with a margin of 18 / 36 / 72;
  // autoScaleFrom -1 leaves the label at scale 1.
  static Ref<GenericButton> createShortButtonWithTextAutoScaleFromIDDelegate(
      const std::string& text, float autoScaleFrom, int buttonID, ButtonDelegate* delegate);
  static Ref<GenericButton> createShortButtonWithTextIDDelegate(const std::string& text,
                                                                int buttonID,
                                                                ButtonDelegate* delegate);
  // Shrinks a text button's labels (never below 0.5) so that they fit
  // `room`, for a button with pictures set on its ends.
  static void fitLabelToRoom(GenericButton& button, float room);
  // The buttons of one row: every label takes the smallest of their scales,
  // so that the row's labels share one size.
  static void shareLabelScale(const std::vector<GenericButton*>& row);
  // The long button held for `timer` seconds before it counts.
  static Ref<TimedButton> createTimedButtonWithTextIDDelegateTimer(const std::string& text,
                                                                   int buttonID,
                                                                   ButtonDelegate* delegate,
                                                                   float timer);
  // The square button with an icon (quad `quad` of resource `res`) centred on it.
  static Ref<GenericButton> createSuperShortButtonWithImageQuadIDDelegate(int res, int quad,
                                                                          int buttonID,
                                                                          ButtonDelegate* delegate);
  static Ref<GenericButton> createSuperShortButtonDelegate(int buttonID, ButtonDelegate* delegate);
  // The quad twice, the pressed one scaled 1.2.
  static Ref<GenericButton> createButtonWithImageQuadIDDelegate(int res, int quad, int buttonID,
                                                                ButtonDelegate* delegate);
  // quad1 up, quad2 down placed where the artist put it relative to quad1.
  static Ref<GenericButton> createButton2WithImageQuad1Quad2IDDelegate(int res, int quad1,
                                                                       int quad2, int buttonID,
                                                                       ButtonDelegate* delegate);
  // Both quads in their uncut cells; the touch zone is quad1's rectangle.
  static Ref<GenericButton> createButtonWithImageQuad1Quad2IDDelegate(int res, int quad1, int quad2,
                                                                      int buttonID,
                                                                      ButtonDelegate* delegate);
  // The back arrow, anchored at the bottom left.
  static Ref<GenericButton> createBackButtonWithDelegateID(ButtonDelegate* delegate, int buttonID);
  // The square base (pressed or not) with an options icon; with the cross
  // the icon is greyed and crossed out. Not a button.
  static Ref<BaseElement> createAudioElementForQuadWithCrossPressed(int quad, bool cross,
                                                                    bool pressed);
  // Sound (quad 2) or music (quad 3) switch: the icon, then the crossed icon.
  static Ref<ToggleButton> createAudioButtonWithQuadDelegateID(int quad, ButtonDelegate* delegate,
                                                               int buttonID);
  // "Language" with the flag of the current locale after it.
  static Ref<GenericButton> createLanguageButtonWithIDDelegate(int buttonID,
                                                               ButtonDelegate* delegate);
  // A round popup button: the resource's round backing with the icon quad.
  static Ref<GenericButton> createRoundPopupButtonWithResQuadButtonIDDelegate(
      int res, int quad, int buttonID, ButtonDelegate* delegate);
  // The round cancel cross of the popup panel.
  static Ref<GenericButton> createCancelPopupButtonDelegate(int buttonID, ButtonDelegate* delegate);
  // The box lists' promotion banner (id 159): rests just off the bottom
  // edge; timeline 0 slides it in, timeline 1 out.
  static Ref<GenericButton> createPromoBanner(ButtonDelegate* delegate);

  // The button ids the factories give themselves.
  static constexpr int PROMO_BANNER_ID = 159;
};

// The scale of a label `textWidth` wide on a button with `room` for it,
// starting from `autoScaleFrom`: that scale when the label fits, else the
// ratio r that fits, cut down to the nearest value ending in 5 in the second
// decimal when r's second decimal is 5 or more, and never below 0.5.
float labelScaleToFit(float textWidth, float room, float autoScaleFrom);

// Places an element drawn from one texture where the artist put it relative
// to a quad of another: x, y = offset of (r2, q2) minus offset of (r1, q1).
// A null element is reported.
void setElementPositionWithRelativeQuadOffset2(BaseElement* element, int r1, int q1, int r2,
                                               int q2);
