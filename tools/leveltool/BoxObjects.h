#pragma once

#include <set>
#include <string>

#include "LevelLayout.h"

// The kinds of object a level holds, as the boxes bring them: by element
// name without a size digit ("bouncer", "spike"), and a hook or a spike bar
// by what it is ("helicopter", "bee", "wheel", "slider", "spider",
// "grabbing hook", "turning spikes"). Each object of boxes 2 to 16 belongs to
// the box that introduces it (2 bubbles, ..., 16 box gaps).
class BoxObjects {
public:
  // Each object boxes 2 to 16 introduce comes back in this many levels of
  // later boxes.
  static constexpr int kComesBack = 6;

  // A word without its trailing digits ("bouncer2" -> "bouncer").
  static std::string withoutNumber(std::string word);
  // Adds the kinds of object the piece is.
  static void addKinds(const LevelLayout::Piece& piece, std::set<std::string>& kinds);
  // The kinds of every piece of the level.
  static std::set<std::string> kindsOf(const LevelLayout& layout);

  // The objects boxes 2 to 16 introduce, with the box of each.
  struct Introduced {
    const char* kind;
    int box;
  };
  static const std::set<std::string>& introducedKinds();
  // The box that introduces the kind, or 0 for one no box past the first does.
  static int boxOf(const std::string& kind);
};
