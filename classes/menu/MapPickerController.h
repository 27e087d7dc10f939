#pragma once

#include <string>
#include <vector>

#include "tillerkit/app/ViewController.h"
#include "tillerkit/net/XMLDomLoader.h"
#include "tillerkit/visual/ButtonDelegate.h"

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
//
// The root controller keeps another as its child ROOT_CHILD_MAP_PICKER: the
// development level list, opened by the command line's --map-picker. It
// lists the level files of the development server ("list.xml" there: a root
// element whose "map" children name the files) and loads the one tapped from
// that server; a level that can be played goes to the root controller with
// the list, in picker mode, and the list deactivates. Nothing else is
// checked against the shipped digests.
class MapPickerController : public ViewController,
                            public XMLDomLoaderDelegate,
                            public ButtonDelegate {
public:
  // In normal mode: nothing to load, the root's picker mode on.
  explicit MapPickerController(ViewController* parent);
  ~MapPickerController() override;

  void setNormalMode();
  // The file to load when activated; the root's picker mode off.
  void setAutoLoadMap(const std::string& fileName);
  // Loads the file given, at once; without one, does nothing.
  void activate() override;
  // The development list: fetches the server's list and shows it (or why
  // there is none) in the controller's view.
  void loadList();
  // A tap on the list's n-th name loads that level from the server.
  void onButtonPressed(int buttonID) override;
  void xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                            bool success) override;

  const std::string& selectedMap() const { return selectedMap_; }
  const std::vector<std::string>& mapsList() const { return mapsList_; }
  // The last file given was refused.
  bool loadFailed() const { return loadFailed_; }

  // "%i_%i.xml" with the box (0-16) and the level (0-24) counted from 1;
  // empty, after a report, for any other box or level.
  static std::string getLevelNameForPackLevel(int pack, int level);

private:
  // What the loader's answer is.
  enum class Awaiting { NOTHING, LIST, SERVER_LEVEL };

  // Reports the refusal and deactivates with nothing handed on.
  void refuse(const std::string& reason);
  void bundleLevelLoaded(XMLNode* root, const std::string& url, bool success);
  void listLoaded(XMLNode* root, bool success);
  void serverLevelLoaded(XMLNode* root, const std::string& url, bool success);
  // The list's view: its title line and one button per name.
  void showList(const std::string& message);

  Ref<XMLDomLoader> mapLoader_;
  std::string selectedMap_;
  std::vector<std::string> mapsList_;
  Awaiting awaiting_ = Awaiting::NOTHING;
  bool autoLoad_ = false;
  bool loadFailed_ = false;
};
