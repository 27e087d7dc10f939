#pragma once

#include <string>

#include "tillerkit/app/ViewController.h"
#include "tillerkit/net/XMLDomLoader.h"

// Turns a box and level into a loaded level document for the root
// controller. The menu keeps one as its child 0: it gives it the level's
// file name (setAutoLoadMap) and activates it; the map picker reads the file
// from the resource folder, has the root controller check it against the
// shipped digest, hands the document to the root controller and deactivates,
// after which the menu leaves for the level.
//
// A file that is missing, does not parse or differs from the shipped one is
// refused: it is reported, nothing is handed on, and loadFailed() tells the
// menu to stay.
class MapPickerController : public ViewController, public XMLDomLoaderDelegate {
public:
  // In normal mode: nothing to load, the root's picker mode on.
  explicit MapPickerController(ViewController* parent);
  ~MapPickerController() override;

  void setNormalMode();
  // The file to load when activated; the root's picker mode off.
  void setAutoLoadMap(const std::string& fileName);
  // Loads the file given, at once; without one, does nothing.
  void activate() override;
  void xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                            bool success) override;

  const std::string& selectedMap() const { return selectedMap_; }
  // The last file given was refused.
  bool loadFailed() const { return loadFailed_; }

  // "%i_%i.xml" with the box (0-16) and the level (0-24) counted from 1;
  // empty, after a report, for any other box or level.
  static std::string getLevelNameForPackLevel(int pack, int level);

private:
  // Reports the refusal and deactivates with nothing handed on.
  void refuse(const std::string& reason);

  Ref<XMLDomLoader> mapLoader_;
  std::string selectedMap_;
  bool autoLoad_ = false;
  bool loadFailed_ = false;
};
