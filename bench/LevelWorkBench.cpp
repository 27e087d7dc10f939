// What a level asks of the machine: built and played for 300 frames on the
// phone at the fixed step, its step and its drawing (each frame finished),
// against level 1-1 in turns, by the process's CPU time (the renderer's
// threads included). The levels are the most costly ones the game ships and
// the most costly ones the level files' budget accepts (LevelFile::MAX_WORK,
// LevelWork), each one kind of load up to the budget: "ratio" is the median
// of the level's CPU over 1-1's, "work" the level's work by the budget's
// count (1-1's objects: 670).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bench/support/BenchFolders.h"
#include "bench/support/PairedTiming.h"
#include "classes/app/GameSoundApp.h"
#include "classes/level/GameScene.h"
#include "classes/level/LevelFile.h"
#include "classes/level/LevelWork.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/GameRoot.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/XMLDocument.h"

namespace {

constexpr int FRAMES = 300;

double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string shippedLevel(int box, int level) {
  std::ifstream file(BenchFolders::resources() + "/" + LevelFile::nameForPackLevel(box, level));
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The candy on a short rope over the creature, with more elements.
std::string levelWith(const std::string& elements, bool night = false) {
  return std::string("<?xml version='1.0'?><level><settings><map width='320' height='480'/>") +
         "<gameDesign zoviPhysicsSpeed='1'" + (night ? " nightLevel='true'" : "") +
         "/></settings><objects><candy x='160' y='150'/>"
         "<grab x='160' y='50' length='70' radius='-1'/>" +
         elements + "<target x='160' y='420'/></objects></level>";
}

// `count` copies of an element spread over the screen: "%X" and "%Y" in it
// become each copy's place.
std::string copies(int count, const std::string& element) {
  std::string all;
  for (int i = 0; i < count; ++i) {
    std::string one = element;
    for (const auto& [mark, value] :
         {std::pair{"%X", 20 + (i * 37) % 280}, std::pair{"%Y", 40 + (i * 53) % 320}}) {
      for (auto at = one.find(mark); at != std::string::npos; at = one.find(mark)) {
        one.replace(at, 2, std::to_string(value));
      }
    }
    all += one;
  }
  return all;
}

// Ropes of that length tied to the candy, from hooks fanned out above it
// at their length: they hang taut without pulling the candy away.
std::string tautRopes(int count, int length) {
  std::string all;
  for (int i = 0; i < count; ++i) {
    const double angle = -M_PI / 2 + (i - (count - 1) / 2.0) * (M_PI / 2) / count;
    all += "<grab x='" + std::to_string(std::lround(160 + length * std::cos(angle))) + "' y='" +
           std::to_string(std::lround(150 + length * std::sin(angle))) + "' length='" +
           std::to_string(length) + "' radius='-1'/>";
  }
  return all;
}

struct Subject {
  const char* label;
  int box;  // from 0, for the background
  std::string (*text)();
};

// A text of that many letters, in words.
std::string words(int letters) {
  std::string text;
  while (static_cast<int>(text.size()) < letters) text += "cut the rope ";
  return text.substr(0, static_cast<size_t>(letters));
}

const Subject SUBJECTS[] = {
    {"shipped 14_3: night, 3 ropes, a light bulb, a tutorial text", 13,
     [] { return shippedLevel(13, 2); }},
    {"shipped 15_2: 2 ropes, a steam tube, a tutorial text", 14,
     [] { return shippedLevel(14, 1); }},
    {"shipped 14_10: night, 3 ropes, 3 lanterns, a light bulb", 13,
     [] { return shippedLevel(13, 9); }},
    {"shipped 17_24: 4 ropes, 2 candy halves, 2 socks", 16, [] { return shippedLevel(16, 23); }},
    {"58 ropes of 40 (and 70)", 0, [] { return levelWith(tautRopes(57, 40)); }},
    {"5 ropes, 28,070 long in all", 0,
     [] { return levelWith(copies(4, "<grab x='%X' y='60' length='7000' radius='-1'/>")); }},
    {"73 stars", 0, [] { return levelWith(copies(73, "<star x='%X' y='%Y'/>")); }},
    {"26 lanterns", 0, [] { return levelWith(copies(26, "<lantern x='%X' y='%Y'/>")); }},
    {"night: 12 light bulbs lighting the screen", 0,
     [] {
       return levelWith(
           copies(12, "<lightBulb x='%X' y='%Y' bulbNumber='first' litRadius='10000'/>"), true);
     }},
    {"21 steam tubes", 0,
     [] { return levelWith(copies(21, "<steamTube x='%X' y='%Y' angle='0'/>")); }},
    {"a rotated circle filling the screen, 8 of the shipped size", 0,
     [] {
       return levelWith("<rotatedCircle x='160' y='240' size='10000' handleAngle='30'/>" +
                        copies(8, "<rotatedCircle x='%X' y='%Y' size='60' handleAngle='30'/>"));
     }},
    {"2 belts filling the screen, 2 of the shipped size", 0,
     [] {
       return levelWith(copies(2,
                               "<transporter x='%X' y='%Y' angle='0' width='10000' "
                               "length='10000' velocity='100' type='manual'/>") +
                        copies(2,
                               "<transporter x='%X' y='%Y' angle='0' width='34' "
                               "length='200' velocity='0' type='manual'/>"));
     }},
    {"a tutorial text of 290 letters", 0,
     [] {
       return levelWith("<tutorialText x='30' y='70' width='260' locale='en' text='" + words(290) +
                        "'/>");
     }},
    {"18 hooks on paths across the map", 0,
     [] {
       return levelWith(copies(18,
                               "<grab x='%X' y='%Y' radius='60' moveSpeed='30' "
                               "path='-9000,-9000,9000,9000,-9000,9000,9000,-9000'/>"));
     }},
    {"395 gaps", 0,
     [] { return levelWith(copies(395, "<gap x='%X' y='%Y' radius='40' index='1'/>")); }},
};

class BenchRoot : public GameRoot {
public:
  int getPack() const override { return pack; }
  XMLNode* getMap() const override { return map.get(); }
  void setMap(XMLNode* m) override { map = m; }
  int pack = 0;
  Ref<XMLNode> map;
};

// The CPU seconds of building the level and playing it for FRAMES frames.
double play(BenchRoot& root, int box, const Ref<XMLNode>& level) {
  root.pack = box;
  root.map = level;
  const double start = processSeconds();
  {
    Ref<GameScene> scene = create<GameScene>();
    scene->show();
    for (int frame = 0; frame < FRAMES; ++frame) {
      scene->update(GameScene::STEP);
      glClear(GL_COLOR_BUFFER_BIT);
      scene->draw();
      glFinish();
    }
    scene->hide();
  }
  Lantern::removeAllLanterns();
  root.map = nullptr;
  return processSeconds() - start;
}

Ref<XMLNode> parse(const std::string& text) {
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(text);
  return document->root();
}

void BM_LevelWork(benchmark::State& state) {
  const Subject& subject = SUBJECTS[state.range(0)];
  state.SetLabel(subject.label);
  ResourceMgr::setResourceFolder(BenchFolders::resources());
  LaunchedApp app("phone", create<GameSoundApp>());
  if (!app.ready()) {
    state.SkipWithError(app.error().c_str());
    return;
  }
  ResourceMgr* resources = Application::sharedResourceMgr();
  resources->initLoading();
  for (const int* pack :
       {ResourcePacks::startupSounds(), ResourcePacks::startupInterface(),
        ResourcePacks::levelObjects(), ResourcePacks::game(),
        ResourcePacks::levelPicturesOnRequest(), ResourcePacks::pollen(),
        ResourcePacks::box(0, IS_TALL_SCREEN), ResourcePacks::box(subject.box, IS_TALL_SCREEN)}) {
    resources->loadPack(pack);
  }
  resources->loadImmediately();
  BenchRoot root;
  GameRoot::install(&root);
  const Ref<XMLNode> level = parse(subject.text());
  const Ref<XMLNode> first = parse(shippedLevel(0, 0));
  const std::string refusal = LevelFile::refusalReason(level.get(), true);
  if (!refusal.empty()) {
    state.SkipWithError(refusal.c_str());
  } else {
    LevelWork work;
    LevelFile::forEachElement(level.get(), [&work](const XMLNode& element) {
      work.add(element);
      return true;
    });
    state.counters["work"] = work.total();
    compareWithReference(
        state, [&] { return play(root, subject.box, level); },
        [&] { return play(root, 0, first); });
  }
  GameRoot::install(nullptr);
  ResourceMgr::setResourceFolder("");
}
BENCHMARK(BM_LevelWork)
    ->DenseRange(0, static_cast<int>(std::size(SUBJECTS)) - 1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
