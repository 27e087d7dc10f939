// gulpo-resgen: makes the game's resource files from its manifests.
//   gulpo-resgen --out FOLDER [--prune] [--levels DIR] [--hints DIR] [--sheet SHEET.png]
//                MANIFEST.xml...
//   gulpo-resgen --previews FOLDER ART.svg...
// --prune removes the files of FOLDER that the manifests do not make.
// --levels also ships the level files of DIR as they are (checked first);
// --hints ships the hint files of DIR, DIR/5 and DIR/tablet (into FOLDER/5 and
// FOLDER/tablet) the same way.
// --sheet also writes a contact sheet of every picture that has SVG art;
// --previews draws each art file as a browser shows it, into FOLDER/NAME.png.
// Prints every mistake found as "file:line: message" and exits with 1, so a
// broken manifest stops the build.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resgen/ArtPreview.h"
#include "resgen/BitmapFontFiles.h"
#include "resgen/ContactSheet.h"
#include "resgen/HintFiles.h"
#include "resgen/LevelFiles.h"
#include "resgen/ManifestReader.h"
#include "resgen/MediaGenerator.h"
#include "resgen/OutputFolder.h"
#include "resgen/ResourceGenerator.h"

namespace {

struct Arguments {
  std::string out;
  bool prune = false;
  std::string sheet;
  std::string levels;
  std::string hints;
  std::string previews;
  std::vector<std::string> manifests;  // or, with --previews, art files
};

bool readArguments(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--out" && i + 1 < argc) {
      arguments.out = argv[++i];
    } else if (argument == "--prune") {
      arguments.prune = true;
    } else if (argument == "--sheet" && i + 1 < argc) {
      arguments.sheet = argv[++i];
    } else if (argument == "--levels" && i + 1 < argc) {
      arguments.levels = argv[++i];
    } else if (argument == "--hints" && i + 1 < argc) {
      arguments.hints = argv[++i];
    } else if (argument == "--previews" && i + 1 < argc) {
      arguments.previews = argv[++i];
    } else if (argument.rfind("--", 0) == 0) {
      return false;
    } else {
      arguments.manifests.push_back(argument);
    }
  }
  return (!arguments.out.empty() || !arguments.previews.empty()) && !arguments.manifests.empty();
}

int reportErrors(const std::vector<std::string>& errors) {
  for (const std::string& error : errors) {
    std::fprintf(stderr, "%s\n", error.c_str());
  }
  return 1;
}

int writePreviews(const std::string& folder, const std::vector<std::string>& artFiles) {
  std::vector<std::string> errors;
  std::filesystem::create_directories(folder);
  for (const std::string& path : artFiles) {
    std::string error;
    const std::vector<std::uint8_t> png = resgen::artPreview(path, error);
    const std::string out = folder + "/" + std::filesystem::path(path).stem().string() + ".png";
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!error.empty() || !file) {
      errors.push_back(error.empty() ? out + ": cannot be written" : error);
    }
  }
  return errors.empty() ? 0 : reportErrors(errors);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!readArguments(argc, argv, arguments)) {
    std::fprintf(stderr,
                 "usage: gulpo-resgen --out FOLDER [--prune] [--levels DIR] [--hints DIR] [--sheet "
                 "SHEET.png] "
                 "MANIFEST.xml...\n"
                 "       gulpo-resgen --previews FOLDER ART.svg...\n");
    return 2;
  }
  if (!arguments.previews.empty()) {
    return writePreviews(arguments.previews, arguments.manifests);
  }
  resgen::ManifestReader reader;
  resgen::ResourceManifest manifest;
  for (const std::string& path : arguments.manifests) {
    reader.read(path, manifest);
  }
  if (!reader.errors().empty()) {
    return reportErrors(reader.errors());
  }
  resgen::GeneratedFiles files;
  std::vector<std::string> errors;
  if (!resgen::generateResources(manifest, files, errors) ||
      !resgen::generateFonts(manifest, files, errors) ||
      !resgen::generateMedia(manifest.media, files, errors) ||
      (!arguments.levels.empty() && !resgen::addLevelFiles(arguments.levels, files, errors)) ||
      (!arguments.hints.empty() && !resgen::addHintFiles(arguments.hints, files, errors)) ||
      !resgen::writeFiles(arguments.out, files, errors) ||
      (arguments.prune && !resgen::removeOtherFiles(arguments.out, files, errors))) {
    return reportErrors(errors);
  }
  if (!arguments.sheet.empty()) {
    const std::vector<std::uint8_t> sheet = resgen::contactSheet(manifest);
    if (sheet.empty()) {
      return reportErrors({arguments.sheet + ": no art to draw, or too much for one picture"});
    }
    std::ofstream file(arguments.sheet, std::ios::binary);
    file.write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
    if (!file) {
      return reportErrors({arguments.sheet + ": cannot be written"});
    }
  }
  return 0;
}
