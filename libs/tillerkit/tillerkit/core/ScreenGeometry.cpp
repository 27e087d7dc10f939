/*
 * Keeps one geometry for the whole process in a function-local static, built with its defaults on
 * first use.
 */
#include "tillerkit/core/ScreenGeometry.h"

namespace {

ScreenGeometry& current() {
  static ScreenGeometry geometry;
  return geometry;
}

}  // namespace

const ScreenGeometry& screenGeometry() { return current(); }

void setScreenGeometry(const ScreenGeometry& geometry) { current() = geometry; }
