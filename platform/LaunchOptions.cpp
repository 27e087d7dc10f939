/*
 * Turns the command-line arguments into a LaunchOptions, or into one error message, and builds the
 * help text. Both work from the table kOptions: parseLaunchOptions walks the arguments, parseOne
 * finds the entry for each and gathers its value, and the entry's apply function checks that value
 * and stores it. An apply function answers "" on success, and the first other answer ends the
 * parsing. A rule that spans two options is checked after the walk, so the order of the options
 * does not matter to it.
 */
#include "platform/LaunchOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// One command-line option. `apply` checks the value and stores it, answering
// an error message or "" when the value is good. Options without a value
// name are flags and get an empty value.
struct Option {
  std::string_view name;
  std::string_view valueName;
  std::string_view help;
  std::string (*apply)(LaunchOptions& options, const std::string& value);
  // Flags keep the default of 1, but parseOne returns before it reads the count for them.
  int valueCount = 1;  // values as separate arguments, joined by a space for apply
};

std::string knownDevices() {
  std::string names;
  for (const DeviceProfile& profile : DeviceProfile::all()) {
    names += (names.empty() ? "" : ", ") + std::string(profile.name);
  }
  return names;
}

// Compares a lower-case copy, so "shot.PNG" passes; ".png" alone is refused because no name stands
// before the ending.
bool endsWithPng(const std::string& path) {
  if (path.size() <= 4) {
    return false;
  }
  std::string ending = path.substr(path.size() - 4);
  // tolower is defined for unsigned char values and EOF, so taking the character as unsigned keeps
  // bytes above 127 valid.
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending == ".png";
}

std::string applyDevice(LaunchOptions& options, const std::string& value) {
  // An unknown name leaves the device null, so a caller must look at the error before using it.
  options.device = DeviceProfile::find(value);
  if (options.device == nullptr) {
    return "unknown device '" + value + "' (known devices: " + knownDevices() + ")";
  }
  return "";
}

// A whole number from `low` to `high`, or nullopt.
std::optional<int> numberIn(std::string_view text, int low, int high) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, number);
  // from_chars takes neither leading spaces nor a plus sign, and `stop != end` refuses trailing
  // text: "5x" stops at the x. Empty text fails through the status.
  if (status != std::errc() || stop != end || number < low || number > high) return std::nullopt;
  return number;
}

std::string applyFrames(LaunchOptions& options, const std::string& value) {
  int frames = 0;
  const char* end = value.data() + value.size();
  const auto [stop, status] = std::from_chars(value.data(), end, frames);
  // On overflow from_chars still moves `stop` past all the digits, so "99999999999" is called too
  // large, while "99999999999x" and "-99999999999" get the general message below. An overflow
  // implies at least one digit, so value[0] exists.
  if (status == std::errc::result_out_of_range && stop == end && value[0] != '-') {
    return "--frames " + value + " is too large (at most " +
           std::to_string(std::numeric_limits<int>::max()) + ")";
  }
  if (status != std::errc() || stop != end || frames < 1) {
    return "--frames needs a whole number of at least 1, not '" + value + "'";
  }
  options.frames = frames;
  return "";
}

std::string applyFolder(std::string& field, std::string_view option, const std::string& value) {
  // An empty value can arrive as "--data-dir=" or as an empty argument.
  if (value.empty()) {
    return std::string(option) + " needs a folder";
  }
  field = value;
  return "";
}

// "B L": a box from 1 to 17 and a level from 1 to 25.
std::string applyLevel(LaunchOptions& options, const std::string& value) {
  constexpr int kBoxes = 17;
  constexpr int kLevels = 25;
  const size_t space = value.find(' ');
  // For "1 5" the space is at 1, giving box "1" and level "5". Without a space substr takes the
  // whole text as the box, and the missing level then refuses it.
  const std::optional<int> box = numberIn(std::string_view(value).substr(0, space), 1, kBoxes);
  const std::optional<int> level =
      space == std::string::npos ? std::nullopt
                                 : numberIn(std::string_view(value).substr(space + 1), 1, kLevels);
  if (!box || !level) {
    return "--level needs a box from 1 to 17 and a level from 1 to 25, not '" + value + "'";
  }
  options.levelPack = *box;
  options.levelNumber = *level;
  return "";
}

// "F X1 Y1 X2 Y2": a frame from 1 and four coordinates from 0 to 8192.
std::string applySwipe(LaunchOptions& options, const std::string& value) {
  constexpr int kMaxCoordinate = 8192;
  std::array<int, 5> numbers{};
  size_t begin = 0;
  for (size_t k = 0; k < numbers.size(); ++k) {
    // The first four numbers end at a space and the fifth takes the rest, so a sixth number makes
    // the fifth unreadable and is refused. In "10 100 200 300 400" the first pass finds the space
    // at 2 and the next number begins at 3.
    const size_t space = k + 1 < numbers.size() ? value.find(' ', begin) : value.size();
    const std::optional<int> number =
        space == std::string::npos
            ? std::nullopt
            : numberIn(std::string_view(value).substr(begin, space - begin), k == 0 ? 1 : 0,
                       k == 0 ? std::numeric_limits<int>::max() : kMaxCoordinate);
    if (!number) {
      return "--swipe needs a frame from 1 and four coordinates from 0 to 8192, not '" + value +
             "'";
    }
    numbers[k] = *number;
    begin = space + 1;
  }
  // Stored after all five numbers have passed, so a refused swipe leaves the options as they were.
  options.swipeFrame = numbers[0];
  options.swipeFrom = {numbers[1], numbers[2]};
  options.swipeTo = {numbers[3], numbers[4]};
  return "";
}

std::string applyScreenshot(LaunchOptions& options, const std::string& value) {
  if (!endsWithPng(value)) {
    return "--screenshot needs a file name ending in .png, not '" + value + "'";
  }
  options.screenshot = value;
  return "";
}

// The order here is the order of the help text. The array size must grow with each added entry,
// and the lambdas must stay without captures to convert to the plain function pointer in Option.
const std::array<Option, 11> kOptions{{
    {"--device", "NAME",
     "screen size and device flags: phone, retina (default), tall, tablet, retina-tablet",
     applyDevice},
    {"--data-dir", "DIR", "folder for preferences, caches and logs",
     [](LaunchOptions& o, const std::string& v) {
       return applyFolder(o.dataDir, "--data-dir", v);
     }},
    {"--frames", "N", "quit after N frames", applyFrames},
    {"--fixed-step", "", "advance exactly 1/60 s per frame, as fast as possible",
     [](LaunchOptions& o, const std::string&) {
       o.fixedStep = true;
       return std::string();
     }},
    {"--screenshot", "FILE.png", "write the last frame to FILE.png", applyScreenshot},
    {"--level", "B L", "open level L of box B at once (both counted from 1)", applyLevel, 2},
    {"--swipe", "F X1 Y1 X2 Y2", "drag the mouse from (X1, Y1) to (X2, Y2) from frame F on",
     applySwipe, 5},
    {"--replay", "FILE",
     "with --level: play the hint file FILE in the level; exit 0 when it is won, 1 if not",
     [](LaunchOptions& o, const std::string& v) {
       if (v.empty()) return std::string("--replay needs a hint file");
       o.replay = v;
       return std::string();
     }},
    {"--map-picker", "",
     "development: open the level list of the server configured as map_picker_url",
     [](LaunchOptions& o, const std::string&) {
       o.mapPicker = true;
       return std::string();
     }},
    {"--resources", "DIR", "folder of the generated resources (default: beside the program)",
     [](LaunchOptions& o, const std::string& v) {
       return applyFolder(o.resources, "--resources", v);
     }},
    {"--help", "", "show this help (also -h)",
     [](LaunchOptions& o, const std::string&) {
       o.help = true;
       return std::string();
     }},
}};

const Option* findOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

// Reads the option at args[i] (and its value), moving i past what it used.
std::string parseOne(const std::vector<std::string>& args, size_t& i, LaunchOptions& options) {
  // "-h" is the one short form, as most programs take it.
  const std::string arg = args[i] == "-h" ? "--help" : args[i];
  // Moves past the name before any return, so i then stands at the option's first separate value.
  ++i;
  // rfind from position 0 tests just the beginning of the argument, so a plain word or a
  // single-dash form other than "-h" is refused.
  if (arg.rfind("--", 0) != 0) {
    return "unexpected argument '" + arg + "'";
  }
  // The first "=" divides name and value, so "--data-dir=a=b" gives the value "a=b". Without one,
  // substr takes the whole argument as the name.
  const size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  const Option* option = findOption(name);
  if (option == nullptr) {
    return "unknown option '" + name + "'";
  }
  const bool inlineValue = equals != std::string::npos;
  if (option->valueName.empty()) {
    // The presence of "=" counts, not what follows it, so "--help=" is refused too.
    return inlineValue ? name + " takes no value" : option->apply(options, "");
  }
  if (inlineValue) {
    if (option->valueCount > 1) return name + " takes its values as separate arguments";
    return option->apply(options, arg.substr(equals + 1));
  }
  std::string value;
  // Arguments are taken as they stand, even when they begin with a dash, so "--frames -5" reaches
  // applyFrames and is refused there. For "--level 1 5" the value grows from "1" to "1 5"; with
  // "--level 1" at the end the answer is "--level needs values (B L)".
  for (int k = 0; k < option->valueCount; ++k) {
    if (i >= args.size()) {
      return name + " needs " + (option->valueCount > 1 ? "values" : "a value") + " (" +
             std::string(option->valueName) + ")";
    }
    value += (k == 0 ? "" : " ") + args[i++];
  }
  return option->apply(options, value);
}

}  // namespace

ParsedLaunchOptions parseLaunchOptions(const std::vector<std::string>& args) {
  ParsedLaunchOptions parsed;
  // The loop has no step of its own because parseOne moves i. An option given twice keeps its
  // later value.
  for (size_t i = 0; i < args.size() && parsed.error.empty();) {
    parsed.error = parseOne(args, i, parsed.options);
  }
  // Box 0 means --level was not given, since applyLevel stores nothing below 1. Checking here lets
  // --replay come before --level.
  if (parsed.error.empty() && !parsed.options.replay.empty() && parsed.options.levelPack == 0) {
    parsed.error = "--replay needs the level to play in (--level B L)";
  }
  return parsed;
}

std::string launchUsage() {
  std::string usage = "usage: gulpo [options]\n";
  for (const Option& option : kOptions) {
    std::string left = "  ";
    left += option.name;
    if (!option.valueName.empty()) {
      left += ' ';
      left += option.valueName;
    }
    // Help texts line up at column 26; a left part longer than 24 characters pushes its own text
    // further, keeping two spaces between.
    left.resize(std::max<size_t>(left.size() + 2, 26), ' ');
    usage += left + std::string(option.help) + "\n";
  }
  return usage;
}
