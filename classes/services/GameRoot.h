#pragma once

#include <string>

class DynamicArray;
class XMLNode;

// The root controller as the screens see it: the level chosen for the next
// screen, the level document it plays, and the box covers the loading screen
// draws. The root controller
// installs itself here while it exists; until then nothing is chosen, the
// box is 0 and no cover is loaded.
class GameRoot {
public:
  virtual ~GameRoot() = default;
  // The current box.
  virtual int getPack() const;
  virtual void setPack(int pack);
  // The current level of the box.
  virtual int getLevel() const;
  virtual void setLevel(int level);
  // Whether the level was chosen in the development level list.
  virtual void setPicker(bool picker);
  // The level file to load.
  virtual void setMapName(const std::string& name);
  // Loads the box's cover picture at once unless it is loaded.
  virtual void loadCover(int pack);
  // The level document the next level screen builds (retained), and the
  // list of level files it may go on with (null: none).
  virtual void setMap(XMLNode* map);
  virtual void setMapsList(DynamicArray* list);
  // Records a level file whose bytes differ from the shipped ones for the
  // current box and level.
  virtual void checkMapData(const std::string& data);
  virtual void setSurvival(bool survival);
  // The transition of the next screen change (TRANSITION_NONE: none).
  virtual void setNextViewTransition(int kind);
  // Whether achievements and leaderboards can be shown.
  virtual bool gameCenterEnabled() const;
  // A new loading screen, whose text follows the current language.
  virtual void recreateLoadingController();

  // The installed root (a bare one when none is).
  static GameRoot& current();
  // Not owned; null goes back to the bare root.
  static void install(GameRoot* root);
};
