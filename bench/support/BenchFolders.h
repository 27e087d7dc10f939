#pragma once

#include <string>

// The folders of generated files the benchmarks read: "resources", what the
// game ships, and "test-resources", the samples the build makes for the
// tests. They are looked for as the game looks for its resources, beside the
// program, then one folder up (the build folder's layout: the program in
// "bench"), then in the build folder this program was built in, so that a
// copy of the program finds them wherever it is run from. "--resources DIR"
// names the game's resources instead, as it does for the game.
class BenchFolders {
public:
  static void setResources(const std::string& folder);
  static std::string resources();
  static std::string testResources();

private:
  static std::string found(const std::string& name);
};
