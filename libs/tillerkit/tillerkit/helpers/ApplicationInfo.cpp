/*
 * Hands out one mutable record, created on first use and shared by all callers.
 */
#include "tillerkit/helpers/ApplicationInfo.h"

ApplicationInfo& applicationInfo() {
  static ApplicationInfo info;
  return info;
}
