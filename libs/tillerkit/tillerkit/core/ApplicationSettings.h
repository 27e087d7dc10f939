#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "tillerkit/base/Object.h"

// The keys of the typed application settings; a key is its slot's index.
enum AppSettingKey : int {
  SETTING_INTERACTION_ENABLED = 0,  // bool: the canvas takes user interaction
  SETTING_MULTITOUCH_ENABLED = 1,   // bool: the canvas takes several touches at once
  SETTING_STATUS_BAR_HIDDEN = 2,    // bool: the status bar is hidden at launch
  SETTING_TIMER_LOOP = 3,           // bool: frames come from the frame timer, else an own loop
  SETTING_SHOW_FPS = 4,             // bool: the frame-rate meter is drawn
  SETTING_FPS = 5,                  // int: frames per second
  SETTING_ORIENTATION = 6,          // int: the ScreenOrientation of the game screen
  SETTING_USE_SYSTEM_LOCALE = 7,    // bool: choose the locale at launch
  SETTING_LOCALE = 8,               // string: the locale the string tables answer in
  SETTING_RETINA = 9,               // bool: draw at scale 2 on 2x screens
  SETTING_RETINA_IPAD = 10,         // bool: allow retina on tablets
};

// The type a slot's value was stored with.
enum MixedValueType : int {
  MIXED_VALUE_INT = 0,
  MIXED_VALUE_STRING = 1,
  MIXED_VALUE_BOOL = 2,
  MIXED_VALUE_FLOAT = 3,
};

// A setting's value: a 32-bit int, a bool or a 32-bit float sharing the same
// 32 bits (a getter of another type reads those bits as its own type), or a
// string.
struct MixedValue {
  std::uint32_t bits = 0;
  std::string string;
};

struct MixedValueTyped {
  int type = MIXED_VALUE_INT;
  MixedValue value;
};

// A row of a defaults table.
struct SettingsDefault {
  int key = 0;
  MixedValueTyped value;

  static SettingsDefault ofInt(int key, int value);
  static SettingsDefault ofBool(int key, bool value);
  static SettingsDefault ofFloat(int key, float value);
  static SettingsDefault ofString(int key, const std::string& value);
};

// The application's typed settings, one slot per key, filled from a defaults
// table at start. A game derives its own settings from this class and
// returns its own table and count.
//
// Made in two steps, because the table comes from an override:
//   Ref<ApplicationSettings> s = create<ApplicationSettings>();
//   s->init();
// A key outside 0 .. count - 1 is reported; getters then answer 0, false,
// 0.0 or "" and setters change nothing. Slots are read and written under a
// lock: the resource loading thread reads the locale while the main thread
// may change it.
class ApplicationSettings : public Object {
public:
  ApplicationSettings() = default;

  // Makes getSettingsCount() zeroed slots, then initSettingsDefaults().
  void init();

  virtual std::span<const SettingsDefault> getSettingsDefaults();
  virtual int getSettingsCount();
  // Applies each row of the table in order through the setter of its type; a
  // row of an unknown type is reported and skipped.
  void initSettingsDefaults();

  // The slot as stored.
  MixedValueTyped get(int key);
  int getInt(int key);
  // The lowest bit of the slot's 32 bits.
  bool getBool(int key);
  std::string getString(int key);
  float getFloat(int key);

  void setInt(int key, int value);
  void setBool(int key, bool value);
  void setFloat(int key, float value);
  void setString(int key, const std::string& value);

private:
  // The slot of the key, or null (reported) when the key is out of range.
  MixedValueTyped* slot(int key);
  // Stores an int, bool or float value and its type.
  void store(int key, int type, std::uint32_t bits);

  std::vector<MixedValueTyped> settings;
  mutable std::mutex mutex_;
};
