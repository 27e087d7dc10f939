#pragma once

// Tests of the level scene: the level objects' fixture (the game's resource
// and sound managers launched on a device profile) with the level's packs
// loaded, a root that holds the level document as the root controller does,
// level files written into a resource folder of the test, and a delegate
// that records what the scene reports.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "classes/level/GameScene.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "objects/LevelObjectsFixture.h"
#include "support/TempDir.h"
#include "tillerkit/base/XMLDocument.h"

// What the root controller keeps for the level screen.
class FakeRoot : public GameRoot {
public:
  int getPack() const override { return pack; }
  void setPack(int p) override { pack = p; }
  int getLevel() const override { return level; }
  void setLevel(int l) override { level = l; }
  bool isPicker() const override { return picker; }
  void setPicker(bool p) override { picker = p; }
  std::string getMapName() const override { return mapName; }
  void setMapName(const std::string& name) override { mapName = name; }
  XMLNode* getMap() const override { return map.get(); }
  void setMap(XMLNode* m) override { map = m; }
  std::vector<std::string> getMapsList() const override { return mapsList; }
  void setMapsList(std::vector<std::string> list) override { mapsList = std::move(list); }
  void checkLevelFile(const std::string& data) override { checkedFiles.push_back(data); }
  bool greetingRequested() const override { return greeting; }
  void setGreetingRequested(bool greet) override { greeting = greet; }

  int pack = 0;
  int level = 0;
  bool picker = false;
  std::string mapName;
  Ref<XMLNode> map;
  std::vector<std::string> mapsList;
  std::vector<std::string> checkedFiles;
  bool greeting = false;
};

// Counts what the scene reports.
class RecordingSceneDelegate : public GameSceneDelegate {
public:
  void gameWon() override { ++won; }
  void gameLost() override { ++lost; }
  void activateSuperpowers() override { ++activations; }
  void deactivateSuperpowers() override { ++deactivations; }
  BaseElement* getSuperpowerButton() override { return superpowerButton; }
  void showSuperpowersInfoPopup() override { ++infoPopups; }
  void levelReload() override { ++reloads; }

  int won = 0;
  int lost = 0;
  int infoPopups = 0;
  int reloads = 0;
  int activations = 0;
  int deactivations = 0;
  BaseElement* superpowerButton = nullptr;  // not retained
};

// Keeps the analytics events sent.
class RecordingEvents : public AnalyticsEvents {
public:
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    events.push_back({name, parameters});
  }
  struct Event {
    std::string name;
    PlistValue::Dictionary parameters;
  };
  std::vector<Event> events;
};

// A level document of these elements: the map and the design in a first
// layer, the elements in a second.
inline std::string levelText(const std::string& elements,
                             const std::string& settings =
                                 "<map width='320' height='480'/>"
                                 "<gameDesign zoviPhysicsSpeed='1'/>") {
  return "<?xml version='1.0'?><level><settings>" + settings + "</settings><objects>" + elements +
         "</objects></level>";
}

// The least playable level: a candy on a rope over the creature.
inline const std::string kPlainLevel = levelText(
    "<candy x='160' y='150'/><grab x='160' y='50' length='70' radius='-1'/>"
    "<target x='160' y='420'/>");

class GameSceneTest : public LevelObjectsTest {
protected:
  // Launches on the profile with the level's pictures, fonts and strings
  // loaded, the test's root installed, and level files read from the
  // test's folder; `box` is the box whose background the level shows.
  void launchScene(const char* device = "phone", int box = 0) {
    ResourceMgr::setResourceFolder(generatedResourceFolder());
    launch(device);
    ResourceMgr* resources = Application::sharedResourceMgr();
    resources->initLoading();
    for (const int* pack : {ResourcePacks::startupSounds(), ResourcePacks::startupInterface(),
                            ResourcePacks::levelObjects(), ResourcePacks::game(),
                            ResourcePacks::levelPicturesOnRequest(), ResourcePacks::pollen(),
                            ResourcePacks::box(box, IS_TALL_SCREEN)}) {
      resources->loadPack(pack);
    }
    resources->loadImmediately();
    GameRoot::install(&root);
    AnalyticsEvents::install(&analytics);
    ResourceMgr::setResourceFolder(levelFiles.path());
    if (box != 0) root.pack = box;
  }

  void TearDown() override {
    scene = nullptr;
    Lantern::removeAllLanterns();
    GameRoot::install(nullptr);
    AnalyticsEvents::install(nullptr);
    LevelObjectsTest::TearDown();
  }

  // The document of a level text, kept by the root.
  static Ref<XMLNode> parse(const std::string& text) {
    Ref<XMLDocument> document = create<XMLDocument>();
    document->parseData(text);
    return document->root();
  }

  // A new scene (the level controller's) showing the level text.
  GameScene& build(const std::string& text) {
    root.map = parse(text);
    scene = create<GameScene>();
    scene->setGameSceneDelegate(&delegate);
    scene->show();
    return *scene;
  }

  // Steps the scene frame by frame for that many seconds of level time.
  void runFor(float seconds) {
    const float end = scene->levelTime + seconds;
    while (scene->levelTime < end - 0.001f) scene->update(0);
  }

  // Writes a level file into the test's resource folder.
  void writeLevelFile(const std::string& name, const std::string& text) {
    std::ofstream(levelFiles.file(name)) << text;
  }

  template <class T>
  static T* at(const Ref<DynamicArray>& list, int index) {
    return list ? list->objectAs<T>(index) : nullptr;
  }
  static int count(const Ref<DynamicArray>& list) { return list ? list->count() : -1; }

  FakeRoot root;
  RecordingSceneDelegate delegate;
  RecordingEvents analytics;
  TempDir levelFiles;
  Ref<GameScene> scene;
};
