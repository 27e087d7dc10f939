// Runs the generator program as the build does and checks the files it makes.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resgen/ImageEncoding.h"
#include "resgen/ManifestReader.h"
#include "resgen/ResourceGenerator.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A fresh folder for one test, removed afterwards.
class Scratch {
public:
  Scratch() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::path(::testing::TempDir()) /
            ("resgen-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }

  fs::path operator/(const std::string& name) const { return path_ / name; }

  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return path_ / name;
  }

private:
  fs::path path_;
};

Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string readText(const fs::path& path) {
  const Bytes bytes = readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The manifests of one folder of content/.
std::vector<std::string> manifestsIn(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".xml") {
      paths.push_back(entry.path().string());
    }
  }
  return paths;
}

// One of the build's runs of the generator: its manifests, its other
// arguments and the folder it wrote (the game's resources and the tests'
// sample files). Comparing a run with the build's saves making everything
// twice in each test.
struct BuildRun {
  std::vector<std::string> manifests;
  std::vector<std::string> options;
  fs::path folder;

  std::vector<std::string> arguments() const {
    std::vector<std::string> all = options;
    all.insert(all.end(), manifests.begin(), manifests.end());
    return all;
  }
};

std::vector<BuildRun> buildRuns() {
  const fs::path built(RESGEN_BUILD_FOLDER);
  return {{manifestsIn(RESGEN_GAME_MANIFESTS),
           {"--levels", RESGEN_LEVELS, "--hints", RESGEN_HINTS},
           built / "resources"},
          {manifestsIn(RESGEN_SAMPLE_MANIFESTS), {}, built / "test-resources"}};
}

// Runs the generator; answers its exit status, with what it printed in `output`.
int runGenerator(const fs::path& out, const std::vector<std::string>& manifests,
                 std::string* output = nullptr) {
  std::string command = std::string("'") + RESGEN_BINARY + "' --out '" + out.string() + "'";
  for (const std::string& manifest : manifests) {
    command += " '" + manifest + "'";
  }
  const fs::path log = out.string() + ".log";
  const int status = std::system((command + " 2>'" + log.string() + "'").c_str());
  if (output != nullptr) {
    *output = readText(log);
  }
  fs::remove(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, Bytes> folderContents(const fs::path& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] = readBytes(entry.path());
    }
  }
  return files;
}

// The numbers inside <tag>...</tag> of a description.
std::vector<int> listIn(const std::string& description, const std::string& tag) {
  const size_t start = description.find("<" + tag + ">");
  const size_t end = description.find("</" + tag + ">");
  std::vector<int> numbers;
  if (start == std::string::npos || end == std::string::npos) {
    return numbers;
  }
  std::string items = description.substr(start + tag.size() + 2, end - start - tag.size() - 2);
  for (size_t at = 0; at < items.size();) {
    size_t comma = items.find(',', at);
    comma = comma == std::string::npos ? items.size() : comma;
    numbers.push_back(std::stoi(items.substr(at, comma - at)));
    at = comma + 1;
  }
  return numbers;
}

// The names of the files that differ between two folders or are in only one.
std::vector<std::string> differences(const std::map<std::string, Bytes>& expected,
                                     const std::map<std::string, Bytes>& actual) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end() || found->second != bytes) {
      names.push_back(name);
    }
  }
  for (const auto& [name, bytes] : actual) {
    if (expected.count(name) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += " " + name;
  }
  return text;
}

// A fresh run writes the bytes the build's own run wrote, file for file.
TEST(ResourceGenerator, SameManifestGivesTheSameBytes) {
  Scratch scratch;
  for (const BuildRun& run : buildRuns()) {
    const fs::path out = scratch / run.folder.filename().string();
    ASSERT_EQ(runGenerator(out, run.arguments()), 0) << run.folder;
    const auto made = folderContents(out);
    EXPECT_GE(made.size(), 10u) << run.folder;
    EXPECT_EQ(joined(differences(folderContents(run.folder), made)), "")
        << "differ from the build's run in " << run.folder;
  }
}

// Without --prune files of an earlier run stay; with it the folder holds
// exactly what the run makes: files of an earlier run are removed, wherever
// they are.
TEST(ResourceGenerator, PruneRemovesFilesTheManifestsDoNotMake) {
  Scratch scratch;
  const BuildRun samples = buildRuns().back();
  const fs::path kept = scratch / "kept";
  fs::create_directories(kept);
  std::ofstream(kept / "stale.raw") << "x";
  ASSERT_EQ(runGenerator(kept, samples.arguments()), 0);
  EXPECT_TRUE(fs::exists(kept / "stale.raw")) << "kept without --prune";

  // The samples' run: pruning is the same for every manifest, and the
  // game's run would make all its pictures once more.
  const fs::path out = scratch / "out";
  fs::copy(samples.folder, out, fs::copy_options::recursive);
  fs::create_directories(out / "old");
  std::ofstream(out / "stale.raw") << "x";
  std::ofstream(out / "old" / "stale.caf") << "x";
  std::vector<std::string> arguments = samples.arguments();
  arguments.insert(arguments.begin(), "--prune");
  ASSERT_EQ(runGenerator(out, arguments), 0);
  EXPECT_FALSE(fs::exists(out / "stale.raw"));
  EXPECT_FALSE(fs::exists(out / "old" / "stale.caf"));
  EXPECT_EQ(joined(differences(folderContents(samples.folder), folderContents(out))), "");
}

// Each atlas's description lists every quad of the manifest, with its size
// and offset (the part of it that is not clear, for an atlas that cuts clear
// borders), in manifest order.
TEST(ResourceGenerator, DescriptionListsTheManifestQuads) {
  int atlases = 0;
  for (const BuildRun& run : buildRuns()) {
    resgen::ManifestReader reader;
    resgen::ResourceManifest manifest;
    for (const std::string& path : run.manifests) {
      ASSERT_TRUE(reader.read(path, manifest));
    }
    for (const resgen::TextureEntry& texture : manifest.textures) {
      const std::string description = readText(run.folder / resgen::descriptionName(texture.file));
      ASSERT_FALSE(description.empty()) << texture.file;
      const std::vector<int> quads = listIn(description, "quads");
      ASSERT_EQ(quads.size(), texture.quads.size() * 4) << texture.file;
      const std::vector<int> offsets = listIn(description, "offsets");
      for (size_t i = 0; i < texture.quads.size() && texture.cutsClearBorders; ++i) {
        // A cut quad holds a part of the manifest's, at its place in it.
        const resgen::QuadEntry& quad = texture.quads[i];
        EXPECT_GE(offsets[i * 2], quad.offsetX) << quad.name;
        EXPECT_GE(offsets[i * 2 + 1], quad.offsetY) << quad.name;
        EXPECT_LE(offsets[i * 2] + quads[i * 4 + 2], quad.offsetX + quad.width) << quad.name;
        EXPECT_LE(offsets[i * 2 + 1] + quads[i * 4 + 3], quad.offsetY + quad.height) << quad.name;
      }
      for (size_t i = 0; i < texture.quads.size() && !texture.cutsClearBorders; ++i) {
        EXPECT_EQ(quads[i * 4 + 2], texture.quads[i].width) << texture.quads[i].name;
        EXPECT_EQ(quads[i * 4 + 3], texture.quads[i].height) << texture.quads[i].name;
        if (!offsets.empty()) {
          EXPECT_EQ(offsets[i * 2], texture.quads[i].offsetX) << texture.quads[i].name;
          EXPECT_EQ(offsets[i * 2 + 1], texture.quads[i].offsetY) << texture.quads[i].name;
        }
      }
      atlases += texture.quads.empty() ? 0 : 1;
    }
  }
  EXPECT_GE(atlases, 2);
}

// Quads without positions go in rows within the row limit; the uncut frame
// size follows the offsets.
TEST(ResourceGenerator, DescriptionOfALaidOutAtlas) {
  Scratch scratch;
  const fs::path manifest = scratch.write("atlas.xml", R"(<manifest>
    <texture placeholder="true" file="atlas.raw" format="RGBA4444" filter="0" maxRowWidth="24" padding="2"
             preCutWidth="16" preCutHeight="12">
      <quad name="a" w="10" h="8" ox="3" oy="2"/>
      <quad name="b" w="6" h="6"/>
      <quad name="c" w="20" h="4" oy="1"/>
    </texture></manifest>)");
  ASSERT_EQ(runGenerator(scratch / "out", {manifest.string()}), 0);
  EXPECT_EQ(readText(scratch / "out" / "atlas.raw.info.xml"),
            "<info format=\"2\" fileFormat=\"4\" filter=\"0\" scale=\"1\">"
            "<quads>0,0,10,8,12,0,6,6,0,10,20,4</quads><offsets>3,2,0,0,0,1</offsets>"
            "<preCutWidth>16</preCutWidth><preCutHeight>12</preCutHeight></info>\n");
  const Bytes raw = readBytes(scratch / "out" / "atlas.raw");
  ASSERT_GE(raw.size(), 7u);
  EXPECT_EQ(raw[2] | raw[3] << 8, 20);  // as wide and high as the rows need
  EXPECT_EQ(raw[4] | raw[5] << 8, 14);
}

// Rows taken tallest first: the two tall quads share the first row, the two
// low ones the second, and the quads keep their order in the description.
TEST(ResourceGenerator, ALaidOutAtlasTakesItsQuadsTallestFirstWhenAsked) {
  Scratch scratch;
  const fs::path manifest = scratch.write("atlas.xml", R"(<manifest>
    <texture placeholder="true" file="atlas.raw" format="RGBA4444" filter="0" maxRowWidth="22" padding="2"
             tallestFirst="true">
      <quad name="a" w="10" h="4"/>
      <quad name="b" w="10" h="8"/>
      <quad name="c" w="10" h="4"/>
      <quad name="d" w="10" h="8"/>
    </texture></manifest>)");
  ASSERT_EQ(runGenerator(scratch / "out", {manifest.string()}), 0);
  EXPECT_EQ(readText(scratch / "out" / "atlas.raw.info.xml"),
            "<info format=\"2\" fileFormat=\"4\" filter=\"0\" scale=\"1\">"
            "<quads>0,10,10,4,0,0,10,8,12,10,10,4,12,0,10,8</quads></info>\n");
  const Bytes raw = readBytes(scratch / "out" / "atlas.raw");
  ASSERT_GE(raw.size(), 7u);
  EXPECT_EQ(raw[4] | raw[5] << 8, 14);  // 18 in the manifest's order
}

// The game reads from the description that the quads are uploaded apart.
TEST(ResourceGenerator, AnAtlasWhoseQuadsAreUploadedApartSaysSo) {
  Scratch scratch;
  const fs::path manifest = scratch.write("atlas.xml", R"(<manifest>
    <texture placeholder="true" file="atlas.raw" format="RGBA4444" filter="0" quadsApart="true">
      <quad name="a" w="10" h="4"/>
    </texture></manifest>)");
  ASSERT_EQ(runGenerator(scratch / "out", {manifest.string()}), 0);
  EXPECT_EQ(readText(scratch / "out" / "atlas.raw.info.xml"),
            "<info format=\"2\" fileFormat=\"4\" filter=\"0\" scale=\"1\" quadsApart=\"1\">"
            "<quads>0,0,10,4</quads></info>\n");
}

struct RawCase {
  const char* format;
  int formatNumber;
  // The first two pixels of a half-transparent red, premultiplied
  // (128, 0, 0, 128): the 16-bit formats dither it to the levels below and
  // above.
  Bytes firstPixels;
};

TEST(ResourceGenerator, RawFileHeaderAndPixelsInEveryFormat) {
  const RawCase cases[] = {
      {"RGBA8888", 0, {0x80, 0, 0, 0x80, 0x80, 0, 0, 0x80}},
      {"RGB565", 1, {0x00, 0x78, 0x00, 0x80}},
      {"RGBA4444", 2, {0x07, 0x70, 0x08, 0x80}},
      {"RGB5A1", 3, {0x00, 0x00, 0x01, 0x80}},
      {"A8", 4, {0x80, 0x80}},
  };
  Scratch scratch;
  for (const RawCase& c : cases) {
    const fs::path manifest = scratch.write(
        "raw.xml", std::string("<manifest><texture placeholder=\"true\" file=\"t.raw\" width=\"300\" height=\"2\" "
                               "background=\"#ff000080\" format=\"") +
                       c.format + "\"/></manifest>");
    ASSERT_EQ(runGenerator(scratch / c.format, {manifest.string()}), 0) << c.format;
    const Bytes raw = readBytes(scratch / c.format / "t.raw");
    const size_t pixelBytes = c.firstPixels.size() / 2;
    ASSERT_EQ(raw.size(), 7 + 300 * 2 * pixelBytes) << c.format;
    EXPECT_EQ(raw[2] | raw[3] << 8, 300) << c.format;
    EXPECT_EQ(raw[4] | raw[5] << 8, 2) << c.format;
    EXPECT_EQ(raw[6], c.formatNumber) << c.format;
    EXPECT_EQ(Bytes(raw.begin() + 7, raw.begin() + 7 + static_cast<long>(2 * pixelBytes)),
              c.firstPixels)
        << c.format;
  }
}

Bytes decodeGreyPng(const fs::path& path, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Bytes pixels;
  if (png_image_begin_read_from_file(&image, path.c_str()) != 0) {
    image.format = PNG_FORMAT_GRAY;
    pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return pixels;
}

Bytes decodeJpeg(const fs::path& path, int& width, int& height) {
  const Bytes file = readBytes(path);
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  Bytes pixels(static_cast<size_t>(width) * height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + static_cast<size_t>(info.output_scanline) * width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}

// The JPEG holds the colours over black and "_alpha.png" the alpha, so that
// combining the two over black gives the picture back.
TEST(ResourceGenerator, JpegWithAlphaPicture) {
  Scratch scratch;
  const fs::path manifest = scratch.write("jpeg.xml", R"(<manifest>
    <texture placeholder="true" file="pic.jpeg" fileFormat="jpegAlpha" width="40" height="24" background="#ff804080"/>
    </manifest>)");
  ASSERT_EQ(runGenerator(scratch / "out", {manifest.string()}), 0);
  int width = 0;
  int height = 0;
  const Bytes colour = decodeJpeg(scratch / "out" / "pic.jpeg", width, height);
  ASSERT_EQ(width, 40);
  ASSERT_EQ(height, 24);
  const size_t centre = (12 * 40 + 20) * 3;
  EXPECT_NEAR(colour[centre], 128, 3);
  EXPECT_NEAR(colour[centre + 1], 64, 3);
  EXPECT_NEAR(colour[centre + 2], 32, 3);
  const Bytes alpha = decodeGreyPng(scratch / "out" / "pic_alpha.png", width, height);
  ASSERT_EQ(width, 40);
  ASSERT_EQ(height, 24);
  EXPECT_EQ(alpha[12 * 40 + 20], 128);
  EXPECT_NE(readText(scratch / "out" / "pic.jpeg.info.xml").find("fileFormat=\"3\""),
            std::string::npos);
}

// A quad that ends beside a clear gap keeps its colour up to its edge in the
// JPEG: the gap takes the colour of the nearest drawn pixel (its alpha stays
// clear), so the JPEG's colour blocks have nothing dark to blend in.
TEST(ResourceGenerator, JpegQuadEdgesKeepTheirColourBesideClearGaps) {
  resgen::Picture picture{32, 16, Bytes(32 * 16 * 4, 0)};
  const Bytes orange = {200, 120, 40, 255};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 13; ++x)
      std::copy(orange.begin(), orange.end(), &picture.pixels[(y * 32 + x) * 4]);
  }
  const resgen::Picture filled = resgen::withClearPixelsFilled(picture);
  EXPECT_EQ(Bytes(&filled.pixels[(8 * 32 + 20) * 4], &filled.pixels[(8 * 32 + 20) * 4 + 4]),
            (Bytes{200, 120, 40, 0}));
  EXPECT_EQ(Bytes(&filled.pixels[(8 * 32 + 31) * 4], &filled.pixels[(8 * 32 + 31) * 4 + 4]),
            (Bytes{0, 0, 0, 0}))
      << "beyond the reach the gap stays black";

  Scratch scratch;
  const Bytes jpeg = resgen::encodeJpeg(resgen::withClearPixelsFilled(picture));
  std::ofstream(scratch / "edge.jpeg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  int width = 0;
  int height = 0;
  const Bytes colour = decodeJpeg(scratch / "edge.jpeg", width, height);
  ASSERT_EQ(width, 32);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(colour[(8 * 32 + 12) * 3 + c], orange[c], 6) << c;
}

// Strings keep their manifest order (their index); a locale an entry leaves
// out has no text there.
TEST(ResourceGenerator, StringTableKeepsOrderAndMissingLocales) {
  Scratch scratch;
  const fs::path manifest = scratch.write("strings.xml", R"(<manifest>
    <strings file="texts.xml" locales="en,ru">
      <string name="A"><en>Play</en><ru>Играть</ru></string>
      <string name="B"><en>Fish &amp; chips</en></string>
    </strings></manifest>)");
  ASSERT_EQ(runGenerator(scratch / "out", {manifest.string()}), 0);
  EXPECT_EQ(readText(scratch / "out" / "texts.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings locales=\"en,ru\">\n"
            "  <string name=\"A\"><en>Play</en><ru>Играть</ru></string>\n"
            "  <string name=\"B\"><en>Fish &amp; chips</en></string>\n"
            "</strings>\n");
}

struct BadManifest {
  const char* text;
  const char* message;
};

TEST(ResourceGenerator, MistakesStopTheBuildAndSayWhere) {
  const BadManifest cases[] = {
      {"<manifest>\n<texture placeholder=\"true\" file=\"a.raw\" widht=\"4\" "
       "height=\"4\"/></manifest>",
       ":2: unknown attribute widht on <texture>"},
      {"<manifest>\n<texture placeholder=\"true\" file=\"a.raw\" width=\"8\" height=\"8\">\n"
       "<quad name=\"q\" x=\"4\" y=\"0\" w=\"8\" h=\"8\"/></texture></manifest>",
       ":3: a.raw: quad q does not fit inside the picture"},
      {"<manifest><texture placeholder=\"true\" file=\"a.png\" width=\"4\" height=\"4\"/>\n"
       "<texture placeholder=\"true\" file=\"a.png\" width=\"4\" height=\"4\"/></manifest>",
       ":2: another resource already writes a.png"},
      {"<manifest><strings file=\"s.xml\" locales=\"en\">\n<string><de>Hallo</de></string>"
       "</strings></manifest>",
       ":2: locale <de> is not among the table's locales"},
      {"<manifest>\n<strings file=\"s.xml\" locales=\"en\">"
       "<string name=\"TIBETAN\"><en>\u0F40</en></string></strings></manifest>",
       ":2: string TIBETAN <en>: no face of the chain draws U+0F40"},
      {"<manifest>\n<texture placeholder=\"true\" file=\"a.png\" quadsApart=\"true\">"
       "<quad name=\"q\" w=\"4\" h=\"4\"/></texture></manifest>",
       ":2: a.png: uploads its quads apart only from raw files with quads"},
  };
  Scratch scratch;
  for (const BadManifest& c : cases) {
    const fs::path manifest = scratch.write("bad.xml", c.text);
    std::string output;
    EXPECT_EQ(runGenerator(scratch / "out", {manifest.string()}, &output), 1) << c.message;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
}

}  // namespace
