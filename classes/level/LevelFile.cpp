#include "classes/level/LevelFile.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "classes/level/LevelWork.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr const char* kPickerServerEntry = "map_picker_url";
constexpr size_t kLongestPlainFileName = 64;

// Letters, digits, "_", "-" and "." only (ASCII), one to 64 of them.
bool isPlainFileName(const std::string& name) {
  const auto plain = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
  };
  return !name.empty() && name.size() <= kLongestPlainFileName &&
         std::all_of(name.begin(), name.end(), plain);
}

// Whether the text is blank from `p` on.
bool blankFrom(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  return *p == '\0';
}

// Whether a number too large or too small for a double ("1e400", "1e-400")
// is a large one: a small one reads as 0, as the level's numbers do.
bool overflows(const char* from, const char* to) {
  static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string number(from, to);
  return std::isinf(strtod_l(number.c_str(), nullptr, plain));
}

// Whether a value, read as the level reads numbers (its leading number after
// blanks and a '+'), is a number beyond the range or not finite. A word that
// only starts like "nan" or "inf" ("info") is a text, which reads as 0.
bool outOfRange(const std::string& value) {
  const char* p = value.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  if (*p == '+') ++p;
  double number = 0;
  const auto [stop, ec] = std::from_chars(p, value.c_str() + value.size(), number);
  if (ec == std::errc::result_out_of_range) return overflows(p, stop);
  if (ec != std::errc() || stop == p) return false;
  if (!std::isfinite(number)) return blankFrom(stop);
  return !(std::fabs(number) <= LevelFile::MAX_VALUE);
}

// Why an element's attributes are out of bounds, or "".
std::string attributeProblem(const XMLNode& element) {
  for (const auto& [name, value] : element.attributes) {
    if (value.size() > LevelFile::MAX_ATTRIBUTE_LENGTH) {
      return "\"" + element.name + "\" has a \"" + name + "\" longer than " +
             std::to_string(LevelFile::MAX_ATTRIBUTE_LENGTH) + " characters";
    }
    if (outOfRange(value)) {
      return "\"" + element.name + "\" has a \"" + name + "\" out of range (" + value + ")";
    }
  }
  return "";
}

// Why an element is no level's, or "": a rope of a negative length.
std::string elementProblem(const XMLNode& element) {
  if (element.name != "grab") return "";
  const auto length = element.attributes.find("length");
  if (length != element.attributes.end() && xmlIntValue(length->second) < 0) {
    return "a \"grab\" has a negative \"length\" (" + length->second + ")";
  }
  return "";
}

}  // namespace

namespace LevelFile {

std::string nameForPackLevel(int pack, int level) {
  if (pack < 0 || pack >= PACKS_COUNT || level < 0 || level >= LEVELS_PER_PACK) {
    reportAssertion("No level file for box " + std::to_string(pack) + ", level " +
                    std::to_string(level));
    return "";
  }
  return std::to_string(pack + 1) + "_" + std::to_string(level + 1) + ".xml";
}

std::string refusalReason(const XMLNode* root, bool parsed) {
  if (root == nullptr) return "nothing was read";
  if (!parsed) return "the file does not parse";
  int objects = 0;
  LevelWork work;
  std::string problem;
  forEachElement(root, [&](const XMLNode& element) {
    if (++objects > MAX_OBJECTS) {
      problem = "the level has more than " + std::to_string(MAX_OBJECTS) + " objects";
    } else if (problem = attributeProblem(element); problem.empty()) {
      problem = elementProblem(element);
    }
    work.add(element);
    return problem.empty();
  });
  if (!problem.empty()) return problem;
  if (work.total() > MAX_WORK) {
    return "the level asks more of each frame than " + std::to_string(static_cast<int>(MAX_WORK)) +
           " (in thousandths of the first level's): " +
           std::to_string(static_cast<long long>(std::ceil(work.total()))) + ", " +
           work.largestPart();
  }
  if (work.pathPoints() > MAX_PATH_POINTS) {
    return "the level's paths have more than " + std::to_string(static_cast<int>(MAX_PATH_POINTS)) +
           " points in all";
  }
  if (findElement(root, "target") == nullptr) return "the level has no creature (\"target\")";
  return "";
}

void reportRefused(const std::string& what) {
  reportAssertion(what);
  Log::warning(what);
}

std::string pickerServerURL(const std::string& fileName, std::string& refusal) {
  const std::string server = Config::string(kPickerServerEntry, "");
  if (server.empty()) {
    refusal = "no picker server is configured";
  } else if (!isSecureWebURL(server)) {
    refusal = "the picker server is not an https address (or http to this machine)";
  } else if (!isPlainFileName(fileName) || fileName.find("..") != std::string::npos) {
    refusal = "\"" + fileName + "\" is not a level file name";
  } else {
    refusal.clear();
    return server.back() == '/' ? server + fileName : server + "/" + fileName;
  }
  return "";
}

void forEachElement(const XMLNode* root, const std::function<bool(XMLNode&)>& visit) {
  if (root == nullptr) return;
  for (int i = 0; i < root->childCount(); ++i) {
    const XMLNode* layer = root->childAt(i);
    for (int j = 0; layer != nullptr && j < layer->childCount(); ++j) {
      XMLNode* element = layer->childAt(j);
      if (element != nullptr && !visit(*element)) return;
    }
  }
}

XMLNode* findElement(const XMLNode* root, const std::string& name) {
  XMLNode* found = nullptr;
  forEachElement(root, [&](XMLNode& element) {
    if (element.name == name) found = &element;
    return found == nullptr;
  });
  return found;
}

}  // namespace LevelFile
