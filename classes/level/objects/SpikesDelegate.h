#pragma once

// What a spike bar asks of the level that holds it.
class SpikesDelegate {
public:
  virtual ~SpikesDelegate() = default;

  // A bar's turn button was pressed: turn every bar of that group.
  virtual void rotateAllSpikesWithID(int toggledID) = 0;
  // Whether a superpower is on (harmful bars then glow).
  virtual bool isSuperpowerActive() = 0;
};
