// Font descriptions: the "info" element of a font row, loaded over a small
// raw texture through the resource manager, then measured.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tillerkit/core/ResEntry.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/font/Font.h"

namespace {

// A resource folder holding "font.raw", a 64 x 16 texture, for the process.
struct FontFolder {
  FontFolder() {
    std::filesystem::create_directories(path);
    const std::vector<std::uint8_t> raw = makeRawTextureFile(
        64, 16, PIXEL_FORMAT_RGBA8888, std::vector<std::uint8_t>(64 * 16 * 4, 0xFF));
    std::ofstream(path / "font.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    ResourceMgr::setResourceFolder(path.string());
    Font::registerResourceLoader();
  }
  ~FontFolder() { std::filesystem::remove_all(path); }

  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("gulpo-fuzz-font-" + std::to_string(getpid()));
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FontFolder folder;
  const std::string info(reinterpret_cast<const char*>(data), size);  // up to a NUL, as rows are
  const ResEntry rows[] = {{"font.raw", RESOURCE_TYPE_FONT, info.c_str()}};
  Ref<ResourceMgr> mgr = create<ResourceMgr>();
  mgr->setResList(rows, 1);
  Ref<Font> font = refCast<Font>(mgr->loadResource(0));
  if (!font) return 0;
  const std::u32string sample = U"AV Wj\u0436\u4e2d?";
  font->stringWidth(sample);
  for (char32_t c : sample) {
    font->canDraw(c);
    font->getCharWidth(c);
    font->getCharQuad(c);
  }
  return 0;
}
