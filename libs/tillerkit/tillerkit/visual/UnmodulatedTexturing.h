#pragma once

// While it lives, a textured draw in plain white takes its texture's colours
// as they are (the texture environment replaces where it would modulate):
// multiplying by a colour of 1 changes no pixel, yet a software renderer
// still interpolates that colour and multiplies every pixel by it: a level's
// background costs about a tenth of a screen's fill more so. Under a tint, a
// colour array or an environment other than modulation nothing changes. The
// environment comes back when it goes.
class UnmodulatedTexturing {
public:
  UnmodulatedTexturing();
  ~UnmodulatedTexturing();
  UnmodulatedTexturing(const UnmodulatedTexturing&) = delete;
  UnmodulatedTexturing& operator=(const UnmodulatedTexturing&) = delete;

private:
  bool switched_ = false;
};
