/*
 * Reads and writes whole files in binary mode, so that line ends are not translated on the way.
 */
#include "FileText.h"

#include <fstream>
#include <sstream>

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}
