#pragma once

#include <string>
#include <vector>

class XMLNode;

// The root controller as the screens and the level see it: the box and level
// being played, the level document and its file name, the mode flags, and the
// box covers the loading screen draws. The root controller installs itself
// here while it exists; until then nothing is chosen: box and level 0, no
// level document, no map list, not in picker mode, no cover loaded.
class GameRoot {
public:
  virtual ~GameRoot() = default;
  // The current box (0 to 16) and level in it (0 to 24).
  virtual int getPack() const;
  virtual void setPack(int pack);
  virtual int getLevel() const;
  virtual void setLevel(int level);
  // Whether the level was chosen in the development level list.
  virtual bool isPicker() const;
  virtual void setPicker(bool picker);
  // The level file to load ("%i_%i.xml", or a name of the picker's list).
  virtual std::string getMapName() const;
  virtual void setMapName(const std::string& name);
  // The root node of the loaded level document (kept by the root), or null.
  virtual XMLNode* getMap() const;
  virtual void setMap(XMLNode* map);
  // The level names of the development list, in order.
  virtual std::vector<std::string> getMapsList() const;
  virtual void setMapsList(std::vector<std::string> list);
  // Marks the run as tampered with when the level file's bytes differ from
  // the shipped file of the current box and level.
  virtual void checkLevelFile(const std::string& data);
  // Whether the next level shown greets the player (set when the level
  // screen opens, cleared by the level that greets).
  virtual bool greetingRequested() const;
  virtual void setGreetingRequested(bool greet);
  // Loads the box's cover picture at once unless it is loaded.
  virtual void loadCover(int pack);
  virtual void setSurvival(bool survival);
  // The transition of the next screen change (TRANSITION_NONE: none).
  virtual void setNextViewTransition(int kind);
  // Whether achievements and leaderboards can be shown.
  virtual bool gameCenterEnabled() const;
  // A new loading screen, whose text follows the current language.
  virtual void recreateLoadingController();
  // Whether a level file of this run differed from the shipped one: scores
  // then go to no leaderboard.
  virtual bool isMarkedHacked() const;
  // Marks the run as tampered with (the saved scores failed their digest).
  virtual void markHacked();
  // Levels won since the application started.
  virtual int winsInCurrentSession() const;
  virtual void setWinsInCurrentSession(int wins);
  // An adult player: install tracking and the achievements start.
  virtual void startAdultTracking();

  // The installed root (a bare one when none is).
  static GameRoot& current();
  // Not owned; null goes back to the bare root.
  static void install(GameRoot* root);
};
