#pragma once

#include <string>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

// Drives a position along a closed path of points, each point with the speed
// used while heading for it, forwards or backwards, while turning at a
// constant rate. Level objects read their path from the level file; the
// game's own movers derive from this class.
class Mover : public Object {
public:
  // An empty path with room for `pathCapacity` points, every point's speed
  // `moveSpeed` units per second, turning `rotateSpeed` degrees per second.
  Mover(int pathCapacity, int moveSpeed, int rotateSpeed);

  // Every point's speed.
  void setMoveSpeed(float speed);
  // One point's speed; an index outside the capacity is reported.
  void setMoveSpeedForPoint(float speed, int index);
  void setRotateSpeed(float speed) { rotateSpeed = speed; }
  void setMoveReverse(bool value) { reverse = value; }
  void pause() { paused = true; }
  void unpause() { paused = false; }

  // Adds points from a level file's path text:
  // - "R", a direction and a radius r ("RC100"): r / 2 points on a circle of
  //   radius r around the start, beginning to its right, turning clockwise on
  //   the screen for "C" and the other way for any other character; none when
  //   r is below 2;
  // - otherwise offsets from the start, "dx,dy,dx,dy..." (a final "," is
  //   allowed): the start itself, then start + each pair. An odd count is
  //   reported and its last number ignored; an empty text gives the start.
  virtual void setPathFromStringAndStart(const std::string& text, Vector start);
  // Appends a point; a point beyond the capacity is reported and dropped.
  void addPathPoint(Vector point);

  // Stands on the first point and heads for the next one (for the only point
  // of a one-point path).
  virtual void start();
  // Stands on point k and heads for it; an index outside the path is reported.
  void jumpToPoint(int k);
  // Aims `offset` from the position at the target point with that point's
  // speed; zero when the position already is the target.
  virtual void calculateOffset();

  // Moves toward the target point by delta seconds (plus the time left over
  // from overshooting the previous point); on reaching it, stops there and
  // heads for the next point, so at most one point is passed per update. A
  // target point with speed 0 keeps the mover where it is. Turns by
  // rotateSpeed × delta. Nothing at all while paused.
  virtual void update(float delta);

  std::vector<float> moveSpeed;  // per point, units per second
  float rotateSpeed = 0;         // degrees per second
  std::vector<Vector> path;
  int pathLen = 0;
  int pathCapacity = 0;
  Vector pos;
  double angle = 0;  // degrees
  bool paused = false;
  int targetPoint = 0;
  bool reverse = false;
  float overrun = 0;  // seconds of overshoot to spend at the next update
  Vector offset;      // velocity toward the target point

private:
  void addCirclePath(char direction, int radius, Vector start);
  void addOffsetPath(const std::string& text, Vector start);
  // Appends a point; false (after a report) when the path is full.
  bool appendPoint(Vector point);
  bool hasTarget() const { return targetPoint >= 0 && targetPoint < pathLen; }
  // Whether the mover can move toward the target now (renewing a velocity
  // that is zero, e.g. after a speed change from 0).
  bool canMoveToTarget();
  // Moves toward the target; true when the target was reached.
  bool moveTowardTarget(Vector target, float delta);
  void headForNextPoint();
};
