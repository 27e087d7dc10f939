#pragma once

#include <filesystem>
#include <string>

// A file's whole contents as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Writes the text as the file's whole contents; false when that fails.
bool writeFile(const std::filesystem::path& path, const std::string& text);
