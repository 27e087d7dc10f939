#pragma once

// Two maps for mechanism tests: one that fits the screen, and a taller one
// whose objects sit far down, so that the camera has scrolled to them.

#include <ostream>
#include <string>

struct MapCase {
  const char* name;
  std::string settings;
  float top;  // where the level's objects start
};

inline void PrintTo(const MapCase& map, std::ostream* out) { *out << map.name; }

inline const MapCase kMapCases[] = {
    {"Screen", "<map width='320' height='480'/><gameDesign zoviPhysicsSpeed='1'/>", 0},
    {"Scrolled", "<map width='320' height='1440'/><gameDesign zoviPhysicsSpeed='1'/>", 900},
};
