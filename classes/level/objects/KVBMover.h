#pragma once

#include <string>

#include "tillerkit/helpers/Mover.h"

// The path follower of level objects. Paths in level files are written for
// the base phone: on a retina screen every length is doubled (the tablet
// flag does not count; level positions are already in scene units).
//
// A circle path ("R", a direction character, a radius) holds at most
// MAX_CIRCLE_POINTS points; a list path grows to hold all its points.
class KVBMover : public Mover {
public:
  // Larger circles are reported and get this many points.
  static constexpr int MAX_CIRCLE_POINTS = 1000;

  KVBMover(int pathCapacity, int moveSpeed, int rotateSpeed);

  // The room a path text needs: for a circle its point count plus one, else
  // the list's point count. Never more than MAX_CIRCLE_POINTS + 1 for a
  // circle, whatever its number says.
  static int pathCapacityFor(const std::string& text);

  // - "R", a direction and a number n: R = n × f (f = 2 on retina, else 1)
  //   and R / 2 points on the circle of radius R around the start, the
  //   first to its right, turning clockwise on the screen for "C" and the
  //   other way for any other character; none when R is below 2.
  // - any other text: the start, then start + (dx × f, dy × f) for each pair
  //   "dx,dy" of the comma-separated list (one trailing comma allowed; an odd
  //   count is reported and its last number ignored).
  // The path grows when its capacity is too small.
  void setPathFromStringAndStart(const std::string& text, Vector start) override;

private:
  // Radius R of a circle text, cut to what MAX_CIRCLE_POINTS allows (reported).
  static int circleRadius(const std::string& text);
  void ensurePathCapacity(int capacity);
  void addCircle(char direction, int radius, Vector start);
  void addList(const std::string& text, Vector start);

  float speed_;  // the speed of points added when the path grows
};
