#pragma once

#include <cstdint>

class Object;

// The named fields of one class, for code that sets fields by name (the layout
// factory). A class lists its own fields and points at its base class's table;
// a look-up walks from the most derived class to the root.
//
//   const FieldTable* MyElement::fieldTable() const {
//     static const FieldInfo fields[] = {
//       {"speed", FieldType::Float, [](Object& o) -> void* { return
//       &static_cast<MyElement&>(o).speed; }},
//     };
//     static const FieldTable table(fields, BaseElement::fieldTable());
//     return &table;
//   }
enum class FieldType : char { Int = 'i', Float = 'f', Bool = 'B', Object = '@' };

struct FieldInfo {
  const char* name;
  FieldType type;
  void* (*address)(Object& owner);
  // For object fields: stores a value of the right class (checked by the
  // class), without retaining it; false when the value is of another class.
  bool (*setObject)(Object& owner, Object* value) = nullptr;
};

class FieldTable {
public:
  template <int N>
  FieldTable(const FieldInfo (&fields)[N], const FieldTable* base = nullptr)
      : fields_(fields), count_(N), base_(base) {}

  // The field of that name in this table or a base table, or null.
  const FieldInfo* find(const char* name) const;

private:
  const FieldInfo* fields_;
  int count_;
  const FieldTable* base_;
};
