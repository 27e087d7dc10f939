/*
 * Turns a replay asked for on the command line into a printed outcome and an exit status.
 * requested loads the file, frame repeats gestures and watches the limits, and both frame and
 * finish hand the outcome to end. The ended_ flag lets only the first outcome through, so a win
 * reported after the time limit prints nothing.
 */
#include "classes/play/LaunchReplay.h"

#include <cstdio>

#include "classes/level/GameScene.h"
#include "tillerkit/app/ApplicationHost.h"

namespace {

constexpr int kNotWon = 1;
constexpr int kBadFile = 2;

}  // namespace

std::unique_ptr<LaunchReplay> LaunchReplay::requested(int box, int level) {
  ApplicationHost* host = ApplicationHost::current();
  if (host == nullptr || host->options().replay.empty()) return nullptr;
  const std::string& file = host->options().replay;
  Ref<LevelHint> hint = create<LevelHint>(level, box);
  if (!hint->loadFromTouchFile(file)) {
    std::fprintf(stderr, "gulpo: %s is not a readable hint file: %s\n", file.c_str(),
                 hint->touchFileProblem().c_str());
    host->finishRun(kBadFile);
    return nullptr;
  }
  return std::make_unique<LaunchReplay>(box, level, hint);
}

LaunchReplay::LaunchReplay(int box, int level, Ref<LevelHint> hint)
    : box_(box), level_(level), hint_(std::move(hint)) {}

void LaunchReplay::frame(GameScene* scene) {
  if (ended_ || scene == nullptr) return;
  repeater_.repeatShownGesture(scene);
  const ApplicationHost* host = ApplicationHost::current();
  // A frame option of 0 or less sets no limit on the run.
  const bool lastFrame =
      host != nullptr && host->options().frames > 0 && host->framesRun() >= host->options().frames;
  // Dividing by the step's length turns the time limit into a number of frames.
  if (lastFrame || scene->frameNumber >= GestureRepeater::kTimeLimit / GameScene::STEP) {
    end(scene, "not won", kNotWon);
  }
}

void LaunchReplay::finish(const GameScene* scene, bool won) {
  if (!ended_) end(scene, won ? "won" : "lost", won ? 0 : kNotWon);
}

void LaunchReplay::end(const GameScene* scene, const char* what, int status) {
  ended_ = true;
  std::printf(
      "%s\n",
      repeater_.outcome(box_, level_, what, scene->frameNumber, scene->starsCollected).c_str());
  // Flushed first, so the line is out before the host is told to finish.
  std::fflush(stdout);
  if (ApplicationHost* host = ApplicationHost::current()) host->finishRun(status);
}
