#pragma once

#include <string>

// The game's resources with one level file replaced by a level the game does
// not ship (a fixture of bench/fixtures): a new folder of links to every
// file of the resources but that level's, which is a copy of the fixture.
// Removed with this object. For measuring a kind of level before the
// shipped set has one.
class ResourcesWithLevel {
public:
  // Level `level` of box `box` (both counted from 1, as --level takes
  // them) becomes `fixture`, a file name in bench/fixtures.
  ResourcesWithLevel(const std::string& resources, int box, int level, const std::string& fixture);
  ~ResourcesWithLevel();
  ResourcesWithLevel(const ResourcesWithLevel&) = delete;
  ResourcesWithLevel& operator=(const ResourcesWithLevel&) = delete;

  // Empty when the folder could not be made (error() says why).
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

private:
  std::string path_;
  std::string error_;
};
