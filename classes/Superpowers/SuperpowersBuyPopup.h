#pragma once

#include "classes/Superpowers/SuperpowersPopup.h"

class BaseElement;

// The booster shop: one tab per booster (superpowers, hints, candy magnet),
// each showing its booster's panel (a moving picture, a title and what it
// does; every player has the boosters without limit, so there is nothing to
// buy), the close button and, on the superpowers tab only, a button that
// plays the superpowers video where the cartoon player is available. It
// opens on the superpowers tab; only the tab shown is updated. Showing it
// marks "PREFS_SP_BUY_SHOWED" in the saved progress.
class SuperpowersBuyPopup : public SuperpowersPopup {
public:
  static constexpr const char* SHOWED_KEY = "PREFS_SP_BUY_SHOWED";

  // Made, added above the view's children and shown, on the superpowers tab.
  static Ref<SuperpowersBuyPopup> createAndShowWithViewAndDelegate(
      BaseElement* view, SuperpowersPopupDelegate* delegate);
  // The same, then on the hints tab when asked.
  static Ref<SuperpowersBuyPopup> showWithViewDelegateShowHint(BaseElement* view,
                                                               SuperpowersPopupDelegate* delegate,
                                                               bool showHint);

  // 445 high (times the device scale).
  void initWithDelegate(SuperpowersPopupDelegate* delegate);

  void showHints();
  void showSp();
  void showMagnets();
  BaseElement* currentContent() const { return current_; }
  BaseElement* spContent() const { return spContent_; }
  BaseElement* hintContent() const { return hintContent_; }
  BaseElement* magnetContent() const { return magnetContent_; }

  // The tabs switch; close logs the exit, then closes as every booster
  // popup does.
  void onButtonPressed(int buttonID) override;

protected:
  void createPopupWithHeight(float height) override;
  void createContent() override;

private:
  void addTabsToElement(BaseElement* panel);
  void setCurrentContent(BaseElement* content);
  BaseElement* addContent(const char* name, Ref<BaseElement> picture, int title, int explanation);
  Ref<BaseElement> createSpPicture();
  Ref<BaseElement> createHintPicture();
  Ref<BaseElement> createMagnetPicture();

  BaseElement* spContent_ = nullptr;  // the tab panels, owned by the tree
  BaseElement* hintContent_ = nullptr;
  BaseElement* magnetContent_ = nullptr;
  BaseElement* current_ = nullptr;
};
