#pragma once

#include "classes/popups/Popup.h"
#include "tillerkit/visual/ButtonDelegate.h"

class GenericButton;
class SuperpowersPopupDelegate;
class VerticallyTiledImage;

// The base of the booster popups drawn from the booster atlas: a panel in
// three pieces, a round close button at its top right and the delegate that
// hears of changed counts and of the closing. Subclasses add their content
// (createContent) and may build the panel their own way
// (createPopupWithHeight). Made in two steps: construct, then
// initWithHeightAndDelegate, which runs the builders.
class SuperpowersPopup : public Popup, public ButtonDelegate {
public:
  static constexpr int BUTTON_CLOSE = 12;
  static constexpr int BUTTON_VIDEO = 15;
  static constexpr int BUTTON_HINTS_TAB = 16;
  static constexpr int BUTTON_SUPERPOWERS_TAB = 17;
  static constexpr int BUTTON_MAGNETS_TAB = 18;

  // Height in base-phone units times the device scale; the delegate is not
  // retained.
  void initWithHeightAndDelegate(float height, SuperpowersPopupDelegate* delegate);

  // Close: the delegate hears of it, then the popup closes. Video: the
  // superpowers video plays in the cartoon player; the popup stays.
  void onButtonPressed(int buttonID) override;

  SuperpowersPopupDelegate* delegate() const { return delegate_; }
  void setDelegate(SuperpowersPopupDelegate* delegate) { delegate_ = delegate; }
  VerticallyTiledImage* image() const { return image_; }
  GenericButton* closeButton() const { return closeButton_; }
  GenericButton* videoButton() const { return videoButton_; }

protected:
  virtual void createPopupWithHeight(float height);
  virtual void createContent() {}

  // A round button of the booster atlas with that icon, centred where the
  // icon lies on the panel's top piece, added to the panel.
  GenericButton* addRoundButton(int iconQuad, int buttonID);

  VerticallyTiledImage* image_ = nullptr;  // the panel, owned by the tree
  GenericButton* closeButton_ = nullptr;   // owned by the tree
  GenericButton* videoButton_ = nullptr;   // owned by the tree; null when absent

private:
  SuperpowersPopupDelegate* delegate_ = nullptr;
};
