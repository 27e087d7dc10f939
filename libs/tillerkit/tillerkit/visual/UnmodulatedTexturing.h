#pragma once

// While it lives, a textured draw takes its texture's colours as they are
// (the texture environment replaces where it would modulate): multiplying by
// a colour of 1 changes no pixel, yet a software renderer still interpolates
// that colour and multiplies every pixel by it: a level's background costs
// about a tenth of a screen's fill more so. By default only a draw in plain
// white is switched: under a tint, a colour array or an environment other
// than modulation nothing changes. A draw whose texels are what it shows
// whatever colour is in force (a kept picture of the screen) ignores it. The
// environment comes back when it goes.
class UnmodulatedTexturing {
public:
  enum class Colour { KEPT_UNLESS_WHITE, IGNORED };
  explicit UnmodulatedTexturing(Colour colour = Colour::KEPT_UNLESS_WHITE);
  ~UnmodulatedTexturing();
  UnmodulatedTexturing(const UnmodulatedTexturing&) = delete;
  UnmodulatedTexturing& operator=(const UnmodulatedTexturing&) = delete;

private:
  int previous_ = 0;  // the environment's mode before
  bool switched_ = false;
};
