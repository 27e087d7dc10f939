#pragma once

#include <string>

#include "tillerkit/app/ViewController.h"

// The development level list, child 5 of the root controller. This is a
// stand-in: it shows one plain view; pickLevel hands a level to the root
// controller (as chosen in the list) and deactivates.
class MapPickerController : public ViewController {
public:
  explicit MapPickerController(ViewController* parent);

  void activate() override;

  // Fetches the list of level files: nothing to fetch yet.
  void loadList(int list);
  // Makes the level the root's current one, chosen in the picker.
  void pickLevel(int pack, int level);

  // "%i_%i.xml" with the box and the level counted from 1.
  static std::string getLevelNameForPackLevel(int pack, int level);
};
