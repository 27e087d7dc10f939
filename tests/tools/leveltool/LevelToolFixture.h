#pragma once

// Tests of the level tool: one headless player of the game's level scene for
// the whole suite (the scene's state is process-wide), on the resources the
// build made.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelPlayer.h"
#include "support/GeneratedFolders.h"

class LevelToolTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    player = std::make_unique<LevelPlayer>(generatedResourceFolder());
  }
  static void TearDownTestSuite() { player.reset(); }
  void SetUp() override { ASSERT_TRUE(player->ready()) << player->error(); }

  // A level of these objects on the plain map.
  static std::string level(const std::string& objects) {
    return "<?xml version='1.0'?><level><settings><map width='320' height='480'/>"
           "<gameDesign zoviPhysicsSpeed='1'/></settings><objects>" +
           objects + "</objects></level>";
  }

  static inline std::unique_ptr<LevelPlayer> player;
};
