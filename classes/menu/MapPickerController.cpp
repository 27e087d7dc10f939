#include "classes/menu/MapPickerController.h"

#include "classes/services/GameRoot.h"
#include "classes/widgets/StandInView.h"
#include "tillerkit/visual/View.h"

namespace {

constexpr int kViewID = 0;
// Grey (exact in RGB565).
constexpr RGBAColor kBackground{132.0f / 255.0f, 130.0f / 255.0f, 132.0f / 255.0f, 1.0f};

}  // namespace

MapPickerController::MapPickerController(ViewController* parent) : ViewController(parent) {
  addViewWithID(createStandInView(kBackground), kViewID);
}

void MapPickerController::activate() {
  ViewController::activate();
  showView(kViewID);
}

void MapPickerController::loadList(int /*list*/) {}

void MapPickerController::pickLevel(int pack, int level) {
  GameRoot& root = GameRoot::current();
  root.setPack(pack);
  root.setLevel(level);
  root.setPicker(true);
  root.setMapName(getLevelNameForPackLevel(pack, level));
  deactivate();
}

std::string MapPickerController::getLevelNameForPackLevel(int pack, int level) {
  return std::to_string(pack + 1) + "_" + std::to_string(level + 1) + ".xml";
}
