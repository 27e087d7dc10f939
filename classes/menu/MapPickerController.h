#pragma once

#include <string>

#include "tillerkit/app/ViewController.h"
#include "tillerkit/net/XMLDomLoader.h"

// Turns a level file name into a loaded level for the root controller: the
// menu keeps one as its child 0, gives it the file of the chosen level
// (setAutoLoadMap) and activates it; the map picker reads the file from the
// resource folder, has the root controller check it, hands it over and
// deactivates. A file that cannot be read, does not parse or has no creature
// is refused (reported, nothing handed over): the menu stays.
//
// It is also the development level list, child 5 of the root controller.
// That list is a stand-in: it shows one plain view; pickLevel hands a level
// to the root controller (as chosen in the list) and deactivates.
class MapPickerController : public ViewController, public XMLDomLoaderDelegate {
public:
  // In normal mode: nothing to load, and the root controller's picker mode on.
  explicit MapPickerController(ViewController* parent);
  ~MapPickerController() override;

  // With a file given, loads it (at once) and answers; else shows the list.
  void activate() override;

  // The file to load when activated; the root controller's picker mode off.
  void setAutoLoadMap(const std::string& name);
  const std::string& selectedMap() const { return selectedMap_; }
  // Whether the last file loaded was handed to the root controller.
  bool mapAccepted() const { return mapAccepted_; }

  void xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                            bool success) override;

  // Fetches the list of level files: nothing to fetch yet.
  void loadList(int list);
  // Makes the level the root's current one, chosen in the picker.
  void pickLevel(int pack, int level);

  // "%i_%i.xml" with the box and the level counted from 1; "" (reported)
  // outside boxes 0 to 16 and levels 0 to 24.
  static std::string getLevelNameForPackLevel(int pack, int level);

private:
  Ref<XMLDomLoader> mapLoader_;
  std::string selectedMap_;
  bool autoLoad_ = false;
  bool mapAccepted_ = false;
};
