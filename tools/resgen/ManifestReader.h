#pragma once

#include <string>
#include <vector>

#include "resgen/ResourceManifest.h"

namespace resgen {

// Reads resource manifest files (XML) into a ResourceManifest. A manifest is
//   <manifest>
//     <texture file="NAME.raw|.png|.jpeg" ...> <quad .../> ... </texture>
//     <font file="NAME.raw" chars="..." size=".." height=".." .../>
//     <sound file="NAME.caf|.wav" encoding=".." notes=".." .../>
//     <movie file="NAME.mov" frames=".." .../>
//     <strings file="NAME.xml" locales="en,ru" [translations="FOLDER"] [fallback="en"]>
//       <string name="KEY"><en>text</en><ru>text</ru></string> ...
//     </strings>
//   </manifest>
// Elements directly inside <manifest> may carry "id" and "hdId", the ids of
// the game's resource table they make (ResourceRows.h); a texture's "hd"
// names its high-resolution variant (HighResolution.h), its "art" the SVG
// file its quads' pictures come from (named from the manifest's folder; each
// quad's "art" is an element id of it, SvgArt.h), or "placeholder" marks it
// as labelled shapes no player sees yet; a string's "index" is its position
// in the table; a table's "translations" folder (named from the manifest's
// folder) holds the texts of its other locales (StringTranslations.h), its
// "fallback" the locale whose text fills the others' gaps.
// Unknown elements and attributes are mistakes, so that a typing error in the
// manifest stops the build instead of silently drawing a default.
class ManifestReader {
public:
  // Adds the file's textures and string tables to `into`. Answers false when
  // the file cannot be read or holds a mistake; errors() says where.
  bool read(const std::string& path, ResourceManifest& into);
  // Parses manifest text; `path` only names it in messages.
  bool readText(const std::string& text, const std::string& path, ResourceManifest& into);

  // "path:line: what is wrong", in the order found, over every read so far.
  const std::vector<std::string>& errors() const { return errors_; }

private:
  std::vector<std::string> errors_;
};

}  // namespace resgen
