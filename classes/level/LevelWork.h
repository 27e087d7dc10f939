#pragma once

#include <map>
#include <string>

class XMLNode;

// What a level's objects ask of every frame, its step and its drawing, in
// thousandths of what the whole first level (1-1) costs a frame: measured
// for each kind of object on this machine's software renderer
// (bench/LevelWorkBench.cpp), rounded up. The shipped levels' objects come
// to 1,490 at most (level 14-3); the first level's to 670, and its
// background, candy and creature cost 400 more.
//
// A rope costs by its length (a point every 30 units, relaxed 30 times a
// step and drawn) and, as every rope tied to the candy relaxes the candy
// with all the candy's ropes, by the square of the ropes' number. Objects
// whose pictures grow with a size (rotated circles, belts) cost by their
// area, up to a screen's. Tutorial texts cost by their letters; of the
// tutorials only those of one language are shown, so the most costly
// language counts.
class LevelWork {
public:
  // Adds what the element (a child of a layer) costs.
  void add(const XMLNode& element);

  // The cost of the elements added.
  double total() const;
  // The largest part of it, as "<cost> for its <what>" ("3100 for its 368
  // ropes").
  std::string largestPart() const;
  // The points of the circle paths the objects walk (a path "R<direction>
  // <radius>" has one for every two units of its radius).
  double pathPoints() const { return pathPoints_; }

private:
  struct Part {
    int count = 0;
    double cost = 0;
  };
  void addGrab(const XMLNode& element);
  double ropesCost() const;

  std::map<std::string, Part> kinds_;        // by element name
  std::map<std::string, double> languages_;  // tutorials by "locale"
  int ropes_ = 0;
  double ropeLength_ = 0;
  double pathPoints_ = 0;
};
