// String tables: parsed, then every index asked in the table's own locales.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/Strings.h"

// Builds a string table from the root element of the input's XML and looks strings up by index;
// input without a root ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (document->root() == nullptr) return 0;
  Ref<Strings> table = create<Strings>(document->root());
  const int count = document->root()->childCount();
  // Asks one index below the children and one past them: with 3 children, -1 to 3.
  for (int i = -1; i <= count; ++i) {
    table->getString(i);
    for (const auto& [code, locale] : table->locales) table->getStringForLocale(i, code);
  }
  return 0;
}
