#pragma once

#include <string>

// The keys that edit a line of typed text.
enum class WindowKey { Backspace, Return, Escape };

// What a Window reports while it polls its events. Every callback is
// optional. Touch positions are in device pixels (the picture's own pixels,
// top-left origin), already converted from the window through its letterbox.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;

  virtual void touchBegan(int /*slot*/, float /*x*/, float /*y*/) {}
  virtual void touchMoved(int /*slot*/, float /*x*/, float /*y*/) {}
  virtual void touchEnded(int /*slot*/, float /*x*/, float /*y*/) {}
  virtual void touchCancelled(int /*slot*/, float /*x*/, float /*y*/) {}

  // False when the window loses focus or is minimised (the application
  // resigns active), true when it comes back.
  virtual void activeChanged(bool /*active*/) {}

  // The user closed the window or asked the program to quit.
  virtual void quitRequested() {}

  // Text typed on the keyboard (UTF-8, one or more characters).
  virtual void textTyped(const std::string& /*utf8*/) {}
  // A key that edits typed text.
  virtual void keyPressed(WindowKey /*key*/) {}
};
