/*
 * Finds a field by exact name; a derived class's entry hides a base entry of the same name.
 */
#include "tillerkit/base/FieldTable.h"

#include <cstring>

const FieldInfo* FieldTable::find(const char* name) const {
  if (name == nullptr) {
    return nullptr;
  }
  for (const FieldTable* t = this; t != nullptr; t = t->base_) {
    for (int i = 0; i < t->count_; ++i) {
      if (std::strcmp(t->fields_[i].name, name) == 0) {
        return &t->fields_[i];
      }
    }
  }
  return nullptr;
}
