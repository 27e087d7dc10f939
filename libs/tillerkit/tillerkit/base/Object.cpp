/*
 * Deletes an object when its last reference goes, and reads or writes its fields by name through
 * the table from fieldTable(). A setter looks the name up, checks the field's kind and then
 * writes; a failure is reported and answered with false. The getters use the same table but answer
 * null without a report, so they can probe for a name.
 */
#include "tillerkit/base/Object.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/FieldTable.h"

Object::~Object() = default;

void Object::release() const {
  // fetch_sub returns the count before the subtraction, so 1 means this call dropped the last
  // reference. The acquire-release order makes writes from threads that released earlier visible
  // to the destructor.
  if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete this;
  }
}

namespace {

const FieldInfo* findField(const Object& o, const char* name) {
  const FieldTable* table = o.fieldTable();
  const FieldInfo* field = table ? table->find(name) : nullptr;
  if (field == nullptr) {
    reportAssertion(std::string("No field named ") + (name ? name : "(null)"));
  }
  return field;
}

// Finds the field and checks its kind; reports and answers null otherwise.
void* fieldAddress(Object& o, const char* name, FieldType type) {
  const FieldInfo* field = findField(o, name);
  if (field == nullptr) {
    return nullptr;
  }
  if (field->type != type) {
    reportAssertion(std::string("Field ") + name + " has another type");
    return nullptr;
  }
  return field->address(o);
}

// T must be the C++ type that `type` stands for, because the cast from void* checks nothing.
template <class T>
bool store(Object& o, const char* name, FieldType type, T value) {
  void* p = fieldAddress(o, name, type);
  if (p != nullptr) {
    *static_cast<T*>(p) = value;
  }
  return p != nullptr;
}

}  // namespace

const char* Object::getIVarType(const char* name) const {
  // Static strings, so the returned pointer stays valid; a Float field gives "f".
  static const char codes[][2] = {{'i', 0}, {'f', 0}, {'B', 0}, {'@', 0}};
  const FieldTable* table = fieldTable();
  const FieldInfo* field = table ? table->find(name) : nullptr;
  if (field == nullptr) {
    return nullptr;
  }
  switch (field->type) {
    case FieldType::Int: return codes[0];
    case FieldType::Float: return codes[1];
    case FieldType::Bool: return codes[2];
    case FieldType::Object: return codes[3];
  }
  return nullptr;
}

void* Object::getIVar(const char* name) {
  const FieldTable* table = fieldTable();
  const FieldInfo* field = table ? table->find(name) : nullptr;
  return field ? field->address(*this) : nullptr;
}

bool Object::setIVar(const char* name, intptr_t value) {
  const FieldInfo* field = findField(*this, name);
  if (field == nullptr) {
    return false;
  }
  // The field's kind decides how the value is read: 5 becomes 5 in an Int field and true in a Bool
  // field.
  switch (field->type) {
    case FieldType::Int: return setIVarInt(name, static_cast<int>(value));
    case FieldType::Bool: return setIVarBool(name, value != 0);
    case FieldType::Object: return setIVarObject(name, reinterpret_cast<Object*>(value));
    case FieldType::Float: break;
  }
  reportAssertion(std::string("Field ") + name + " takes no pointer-sized value");
  return false;
}

bool Object::setIVarInt(const char* name, int value) {
  return store(*this, name, FieldType::Int, value);
}

bool Object::setIVarFloat(const char* name, float value) {
  return store(*this, name, FieldType::Float, value);
}

bool Object::setIVarBool(const char* name, bool value) {
  return store(*this, name, FieldType::Bool, value);
}

bool Object::setIVarObject(const char* name, Object* value) {
  const FieldInfo* field = findField(*this, name);
  if (field == nullptr) {
    return false;
  }
  // setObject can refuse a value, which a plain write through the field's address could not.
  if (field->type != FieldType::Object || field->setObject == nullptr ||
      !field->setObject(*this, value)) {
    reportAssertion(std::string("Field ") + name + " cannot hold that object");
    return false;
  }
  return true;
}
