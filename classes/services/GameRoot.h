#pragma once

#include <string>

// The root controller as the screens see it: the level chosen for the next
// screen and the box covers the loading screen draws. The root controller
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

  // The installed root (a bare one when none is).
  static GameRoot& current();
  // Not owned; null goes back to the bare root.
  static void install(GameRoot* root);
};
