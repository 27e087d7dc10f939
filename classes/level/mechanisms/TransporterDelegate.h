#pragma once

class Grab;
class Transporter;

// What a conveyor belt tells the level that holds it.
class TransporterDelegate {
public:
  virtual ~TransporterDelegate() = default;

  // A belt wrapped a hook that holds the body `candyNumber` to its other
  // end: every other rope on that body is cut.
  virtual void destroyRopesForCandyExcept(int candyNumber, Grab* except) = 0;
  // The belt moved the objects it carries (also when it carries none).
  virtual void transporterMoves(Transporter* transporter) = 0;
};
