/*
 * Leaves a level untouched for a number of frames and reports the first picture that goes under a
 * side wall or the screen's buttons. The hooks' reaches are worked out from the level text first;
 * then a frame watch on the player compares the live scene's positions with the edges while the
 * level idles. All comparisons are made in screen coordinates, while the report gives the place in
 * level coordinates. The watch works on local variables of the check, so it is set just before the
 * idle play and taken off right after it.
 */
#include "InViewCheck.h"

#include <algorithm>
#include <cmath>

#include "DrawnLayout.h"
#include "classes/level/GameScene.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Grab.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

// The list is a pointer to a member of GameScene, so one constant table serves whatever scene the
// player builds; the radius is in base units and is scaled when judged.
struct Followed {
  const char* name;
  Ref<DynamicArray> GameScene::*list;
  float radius;
};

// The scene's objects followed, by list (the hooks by their own pictures).
const Followed kFollowed[] = {{"star", &GameScene::stars, InViewCheck::kStarRadius},
                              {"bubble", &GameScene::bubbles, InViewCheck::kObjectRadius},
                              {"pump", &GameScene::pumps, InViewCheck::kObjectRadius},
                              {"sock", &GameScene::socks, InViewCheck::kObjectRadius},
                              {"bouncer", &GameScene::bouncers, InViewCheck::kObjectRadius},
                              {"rocket", &GameScene::rockets, InViewCheck::kObjectRadius},
                              {"weight", &GameScene::loads, InViewCheck::kObjectRadius},
                              {"ghost", &GameScene::ghosts, InViewCheck::kObjectRadius},
                              {"steam tube", &GameScene::tubes, InViewCheck::kObjectRadius},
                              {"light bulb", &GameScene::lightBulbs, InViewCheck::kObjectRadius}};

std::string at(Vector p) {
  return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

}  // namespace

std::string InViewCheck::fault(const std::string& levelText, int frames) {
  std::string found;
  // Brings the reaches, kept in base units, to the screen's units before they are added to screen
  // points.
  const float scale = DrawnLayout::pictureScale();
  // A picture may reach onto a wall's inner half, not past its middle.
  const float wall = DrawnLayout::kSideWall / 2 * SCREEN_WIDTH / DrawnLayout::kTileWidth;
  const float strip = DrawnLayout::buttonsStripEnd();
  // The hooks' pictures, in the order of the scene's hooks.
  std::vector<DrawnLayout::Reach> hooks;
  // A text that does not parse leaves no reaches, and the hooks then go unjudged while the other
  // objects are still followed.
  if (const std::optional<LevelLayout> layout = LevelLayout::parse(levelText)) {
    for (const LevelLayout::Piece& piece : layout->pieces) {
      if (piece.name == "grab") hooks.push_back(drawn_.hookReach(piece));
    }
  }
  const auto round = [](float radius) {
    return DrawnLayout::Reach{radius, radius, radius, radius};
  };
  auto judge = [&](const char* name, Vector scenePoint, const DrawnLayout::Reach& reach,
                   int frame) {
    // Keeps the first fault: once a text is set, later objects and frames cannot replace it.
    if (!found.empty()) return;
    const Vector screen = player_.screenPoint(scenePoint);
    // The edges are tried in the order left, right, top, and the bottom is not judged. With a
    // scale of 2, a radius of 20 reaches 40 to each side, so a candy at screen x 50 has its left
    // edge at 10 and is refused where the wall ends at 12.
    const char* where = screen.x - reach.left * scale < wall ? "under the left wall"
                        : screen.x + reach.right * scale > SCREEN_WIDTH - wall
                            ? "under the right wall"
                        : screen.y - reach.up * scale < strip ? "under the screen's buttons"
                                                              : nullptr;
    if (where == nullptr) return;
    found = std::string(name) + " " + where + " at " + at(player_.levelPoint(scenePoint)) +
            " at frame " + std::to_string(frame);
  };
  player_.setFrameWatch([&](GameScene& scene, int frame) {
    // A candy inside a lantern is not judged, nor are its halves.
    const bool inPlay = !scene.isCandyInLantern;
    if (inPlay && !scene.noCandy && scene.candy) {
      judge("candy", scene.candy->matPoint->pos, round(kCandyRadius), frame);
    }
    if (inPlay && !scene.noCandyL && scene.candyL) {
      judge("candy half", scene.candyL->matPoint->pos, round(kCandyRadius), frame);
    }
    if (inPlay && !scene.noCandyR && scene.candyR) {
      judge("candy half", scene.candyR->matPoint->pos, round(kCandyRadius), frame);
    }
    for (int i = 0; scene.bungees && i < scene.bungees->count(); ++i) {
      const Grab* grab = scene.bungees->objectAs<Grab>(i);
      // Hook i of the scene is paired with the i-th grab piece of the text; one without a reach of
      // its own is passed over.
      if (grab == nullptr || static_cast<size_t>(i) >= hooks.size()) continue;
      judge(grab->moveLength > 0 ? "slider's knob" : "hook", Vector{grab->x, grab->y},
            hooks[static_cast<size_t>(i)], frame);
    }
    for (const Followed& followed : kFollowed) {
      const DynamicArray* list = (scene.*followed.list).get();
      for (int i = 0; list != nullptr && i < list->count(); ++i) {
        const BaseElement* element = list->objectAs<BaseElement>(i);
        if (element == nullptr) continue;
        judge(followed.name, Vector{element->x, element->y}, round(followed.radius), frame);
      }
    }
  });
  player_.idle(levelText, frames);
  // The watch refers to locals of this call and must not outlive it.
  player_.setFrameWatch(nullptr);
  return found;
}
