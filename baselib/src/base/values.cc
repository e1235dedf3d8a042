// The value tree: conversions, dotted paths, deep copies, equality and merging.
#include "base/values.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"

namespace cr_base {

namespace {

// Copies a value without its empty dictionaries and lists; null when nothing is left.
std::unique_ptr<Value> CopyWithoutEmptyChildren(const Value& node) {
  const DictionaryValue* dictionary = nullptr;
  const ListValue* list = nullptr;
  // Children are handled before their parent is judged, so emptiness spreads upwards: in {a: {b:
  // []}} the list goes first, then a, and the outer dictionary comes back as null.
  if (node.GetAsDictionary(&dictionary)) {
    std::unique_ptr<DictionaryValue> copy(new DictionaryValue);
    for (const auto& [key, child] : *dictionary) {
      std::unique_ptr<Value> child_copy = CopyWithoutEmptyChildren(*child);
      if (child_copy) copy->SetWithoutPathExpansion(key, child_copy.release());
    }
    if (copy->empty()) return nullptr;
    return copy;
  }
  if (node.GetAsList(&list)) {
    std::unique_ptr<ListValue> copy(new ListValue);
    for (const auto& child : *list) {
      std::unique_ptr<Value> child_copy = CopyWithoutEmptyChildren(*child);
      // Dropping an element moves later ones down: [[], 5] becomes [5], so indexes in the copy
      // need not match the source.
      if (child_copy) copy->Append(child_copy.release());
    }
    if (copy->empty()) return nullptr;
    return copy;
  }
  // Leaves are kept whatever they hold, including null values and empty strings; only containers
  // can count as empty.
  return std::unique_ptr<Value>(node.DeepCopy());
}

// Narrows a typed output: the value when its type is `type`, else null.
template <typename T>
T* AsType(Value* value, Value::Type type) {
  // The type tag is what makes the static_cast valid, so `type` must be the tag that T's
  // constructor sets. Null input gives null.
  return value && value->IsType(type) ? static_cast<T*>(value) : nullptr;
}

}  // namespace

const char* ValueTypeName(int type) {
  // Indexed by type number, so the names must stay in the order of the Value::Type enumerators.
  // Number 8 gives "Integer64", while 9 and negative numbers fall back to "Unknown".
  static const char* const kNames[] = {"Unknown", "Boolean",    "Integer", "Double",   "String",
                                       "Binary",  "Dictionary", "List",    "Integer64"};
  if (type < 0 || type >= static_cast<int>(std::size(kNames))) return "Unknown";
  return kNames[type];
}

// Value ------------------------------------------------------------------------------------------

Value::~Value() = default;

// The factories return a new object that the caller owns until it is handed to a container or
// deleted.
Value* Value::CreateNullValue() { return new Value(TYPE_NULL); }
Value* Value::CreateBooleanValue(bool in_value) { return new FundamentalValue(in_value); }
Value* Value::CreateIntegerValue(int in_value) { return new FundamentalValue(in_value); }
Value* Value::CreateInteger64Value(int64_t in_value) { return new FundamentalValue(in_value); }
Value* Value::CreateDoubleValue(double in_value) { return new FundamentalValue(in_value); }
Value* Value::CreateStringValue(const std::string& in_value) { return new StringValue(in_value); }
Value* Value::CreateStringValue(const std::wstring& in_value) { return new StringValue(in_value); }

// Defaults for types that do not support a conversion: they fail and leave the output untouched.
// Subclasses override the ones they can answer.
bool Value::GetAsBoolean(bool*) const { return false; }
bool Value::GetAsInteger(int*) const { return false; }
bool Value::GetAsDouble(double*) const { return false; }
bool Value::GetAsString(std::wstring*) const { return false; }
bool Value::GetAsString(std::string*) const { return false; }
bool Value::GetAsList(ListValue**) { return false; }
bool Value::GetAsList(const ListValue**) const { return false; }
bool Value::GetAsDictionary(DictionaryValue**) { return false; }
bool Value::GetAsDictionary(const DictionaryValue**) const { return false; }
bool Value::GetAsInteger64(int64_t*) const { return false; }

Value* Value::DeepCopy() const {
  // Only null values are plain Value objects. The check catches a subclass that forgot to override
  // this and would be copied as null.
  DCHECK(IsType(TYPE_NULL));
  return CreateNullValue();
}

bool Value::Equals(const Value* other) const {
  DCHECK(IsType(TYPE_NULL));
  return other && other->IsType(TYPE_NULL);
}

bool Value::Equals(const Value* a, const Value* b) {
  // Two null pointers are equal and a single one never is; only then is the virtual comparison
  // called.
  if (!a || !b) return !a && !b;
  return a->Equals(b);
}

// FundamentalValue -------------------------------------------------------------------------------

FundamentalValue::FundamentalValue(bool in_value) : Value(TYPE_BOOLEAN), boolean_value_(in_value) {}

FundamentalValue::FundamentalValue(int in_value) : Value(TYPE_INTEGER), integer_value_(in_value) {}

// Shares integer_value_ with the int constructor, so only the type tag tells the two widths apart.
FundamentalValue::FundamentalValue(int64_t in_value)
    : Value(TYPE_INTEGER64), integer_value_(in_value) {}

FundamentalValue::FundamentalValue(double in_value)
    : Value(TYPE_DOUBLE), double_value_(std::isfinite(in_value) ? in_value : 0.0) {
  // NaN and infinities stop a debug build here; elsewhere the value has already been replaced by
  // 0.0, so the tree holds only finite doubles.
  DCHECK(std::isfinite(in_value)) << "Non-finite (i.e. NaN or positive/negative infinity) "
                                  << "values cannot be represented in JSON";
}

FundamentalValue::~FundamentalValue() = default;

bool FundamentalValue::GetAsBoolean(bool* out_value) const {
  if (!IsType(TYPE_BOOLEAN)) return false;
  if (out_value) *out_value = boolean_value_;
  return true;
}

bool FundamentalValue::GetAsInteger(int* out_value) const {
  // A 64-bit value is refused even when it would fit in an int, so the cast below never narrows.
  if (!IsType(TYPE_INTEGER)) return false;
  if (out_value) *out_value = static_cast<int>(integer_value_);
  return true;
}

bool FundamentalValue::GetAsInteger64(int64_t* out_value) const {
  // Widening is lossless, so plain integers are accepted as well.
  if (!IsType(TYPE_INTEGER) && !IsType(TYPE_INTEGER64)) return false;
  if (out_value) *out_value = integer_value_;
  return true;
}

bool FundamentalValue::GetAsDouble(double* out_value) const {
  if (IsType(TYPE_DOUBLE)) {
    if (out_value) *out_value = double_value_;
    return true;
  }
  // Integers convert on request, so a number stored as 3 can be read as 3.0. Beyond 2^53 a 64-bit
  // integer may be rounded: 9007199254740993 becomes 9007199254740992.
  if (IsType(TYPE_INTEGER) || IsType(TYPE_INTEGER64)) {
    if (out_value) *out_value = static_cast<double>(integer_value_);
    return true;
  }
  return false;
}

Value* FundamentalValue::DeepCopy() const {
  switch (GetType()) {
    case TYPE_BOOLEAN:
      return new FundamentalValue(boolean_value_);
    case TYPE_INTEGER:
      // The cast selects the int constructor. Without it the copy would be tagged TYPE_INTEGER64
      // and would no longer equal the original.
      return new FundamentalValue(static_cast<int>(integer_value_));
    case TYPE_INTEGER64:
      return new FundamentalValue(integer_value_);
    default:
      return new FundamentalValue(double_value_);
  }
}

bool FundamentalValue::Equals(const Value* other) const {
  // Types must match exactly, so integer 5, 64-bit integer 5 and double 5.0 are all unequal to one
  // another.
  if (!other || other->GetType() != GetType()) return false;
  const FundamentalValue* that = static_cast<const FundamentalValue*>(other);
  switch (GetType()) {
    case TYPE_BOOLEAN:
      return boolean_value_ == that->boolean_value_;
    case TYPE_DOUBLE:
      return double_value_ == that->double_value_;
    default:
      return integer_value_ == that->integer_value_;
  }
}

// StringValue ------------------------------------------------------------------------------------

StringValue::StringValue(const std::string& in_value) : Value(TYPE_STRING), value_(in_value) {
  // Text is held as UTF-8, which the wide getter relies on when it converts back. The check runs
  // in debug builds only; the wide constructor converts its input instead.
  DCHECK(IsStringUTF8(in_value));
}

StringValue::StringValue(const std::wstring& in_value)
    : Value(TYPE_STRING), value_(WideToUTF8(in_value)) {}

StringValue::~StringValue() = default;

bool StringValue::GetAsString(std::string* out_value) const {
  if (out_value) *out_value = value_;
  return true;
}

bool StringValue::GetAsString(std::wstring* out_value) const {
  if (out_value) *out_value = UTF8ToWide(value_);
  return true;
}

Value* StringValue::DeepCopy() const { return new StringValue(value_); }

bool StringValue::Equals(const Value* other) const {
  return other && other->IsType(TYPE_STRING) &&
         static_cast<const StringValue*>(other)->value_ == value_;
}

// BinaryValue ------------------------------------------------------------------------------------

BinaryValue::BinaryValue(std::unique_ptr<char[]> buffer, uint32_t size)
    : Value(TYPE_BINARY), buffer_(std::move(buffer)), size_(size) {}

BinaryValue::~BinaryValue() = default;

// Takes over the buffer on success, and it must come from new[] because it is released with
// delete[]. On a null result the caller still owns it.
BinaryValue* BinaryValue::Create(char* buffer, size_t size) {
  if (!buffer || size > std::numeric_limits<uint32_t>::max()) return nullptr;
  return new BinaryValue(std::unique_ptr<char[]>(buffer), static_cast<uint32_t>(size));
}

BinaryValue* BinaryValue::CreateWithCopiedBuffer(const char* buffer, size_t size) {
  if (!buffer || size > std::numeric_limits<uint32_t>::max()) return nullptr;
  // A size of 0 still allocates, so an empty value has a non-null buffer and can itself be copied
  // by DeepCopy().
  std::unique_ptr<char[]> copy(new char[size]);
  if (size) memcpy(copy.get(), buffer, size);
  return new BinaryValue(std::move(copy), static_cast<uint32_t>(size));
}

Value* BinaryValue::DeepCopy() const { return CreateWithCopiedBuffer(buffer_.get(), size_); }

bool BinaryValue::Equals(const Value* other) const {
  if (!other || !other->IsType(TYPE_BINARY)) return false;
  const BinaryValue* that = static_cast<const BinaryValue*>(other);
  // Sizes are compared first, so memcmp never reads past the shorter buffer; two empty values are
  // equal without looking at their pointers.
  return that->size_ == size_ &&
         (size_ == 0 || memcmp(that->buffer_.get(), buffer_.get(), size_) == 0);
}

// DictionaryValue --------------------------------------------------------------------------------

DictionaryValue::DictionaryValue() : Value(TYPE_DICTIONARY) {}

DictionaryValue::~DictionaryValue() = default;

bool DictionaryValue::HasKey(const std::string& key) const {
  DCHECK(IsStringUTF8(key));
  return dictionary_.count(key) != 0;
}

void DictionaryValue::Clear() { dictionary_.clear(); }

// Takes ownership of the value and splits the path at each dot. For "a.b.c" the loop enters or
// creates a, then b, and stores the value under c. A path without dots is a single key, and an
// empty path stores under the empty key.
void DictionaryValue::Set(const std::string& path, Value* in_value) {
  DCHECK(IsStringUTF8(path));
  DCHECK(in_value);
  if (!in_value) return;
  DictionaryValue* current = this;
  size_t start = 0;
  for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
    const std::string key = path.substr(start, dot - start);
    DictionaryValue* child = nullptr;
    // Anything in the way that is not a dictionary is replaced and deleted: if a holds 1, setting
    // "a.b" discards the 1.
    if (!current->GetDictionaryWithoutPathExpansion(key, &child)) {
      child = new DictionaryValue;
      // The new child is owned by its parent from here on; `child` remains only as a borrowed
      // pointer for the next step.
      current->SetWithoutPathExpansion(key, child);
    }
    current = child;
    start = dot + 1;
  }
  current->SetWithoutPathExpansion(path.substr(start), in_value);
}

void DictionaryValue::SetBoolean(const std::string& path, bool in_value) {
  Set(path, CreateBooleanValue(in_value));
}

void DictionaryValue::SetInteger(const std::string& path, int in_value) {
  Set(path, CreateIntegerValue(in_value));
}

// A number stored this way is not readable through GetInteger(), however small, since that getter
// refuses 64-bit values.
void DictionaryValue::SetInteger64(const std::string& path, int64_t in_value) {
  Set(path, CreateInteger64Value(in_value));
}

void DictionaryValue::SetDouble(const std::string& path, double in_value) {
  Set(path, CreateDoubleValue(in_value));
}

void DictionaryValue::SetString(const std::string& path, const std::string& in_value) {
  Set(path, CreateStringValue(in_value));
}

void DictionaryValue::SetString(const std::string& path, const std::wstring& in_value) {
  Set(path, CreateStringValue(in_value));
}

// Takes the key literally, so "a.b" is one entry and not a path. An existing value under the key
// is deleted, which leaves pointers borrowed from an earlier Get() dangling.
void DictionaryValue::SetWithoutPathExpansion(const std::string& key, Value* in_value) {
  DCHECK(in_value);
  if (!in_value) return;
  std::unique_ptr<Value>& slot = dictionary_[key];
  // Storing a value over itself must not delete it.
  if (slot.get() == in_value) return;
  slot.reset(in_value);
}

// Walks the path as Set() does but creates nothing: a missing key, or a step that is not a
// dictionary, ends the search with false. The result is borrowed and stays owned by the tree.
bool DictionaryValue::Get(const std::string& path, const Value** out_value) const {
  DCHECK(IsStringUTF8(path));
  const DictionaryValue* current = this;
  size_t start = 0;
  for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
    if (!current->GetDictionaryWithoutPathExpansion(path.substr(start, dot - start), &current)) {
      return false;
    }
    start = dot + 1;
  }
  return current->GetWithoutPathExpansion(path.substr(start), out_value);
}

bool DictionaryValue::Get(const std::string& path, Value** out_value) {
  // Shares the const lookup. Casting the output is allowed because this object is not const here.
  return static_cast<const DictionaryValue*>(this)->Get(path, const_cast<const Value**>(out_value));
}

// The typed getters return false both for a missing path and for a value of another type, and in
// both cases leave the output as it was. A null output just tests for presence and type.
bool DictionaryValue::GetBoolean(const std::string& path, bool* out_value) const {
  const Value* value = nullptr;
  return Get(path, &value) && value->GetAsBoolean(out_value);
}

bool DictionaryValue::GetInteger(const std::string& path, int* out_value) const {
  const Value* value = nullptr;
  return Get(path, &value) && value->GetAsInteger(out_value);
}

// Accepts integers of either width too, converted by GetAsDouble().
bool DictionaryValue::GetDouble(const std::string& path, double* out_value) const {
  const Value* value = nullptr;
  return Get(path, &value) && value->GetAsDouble(out_value);
}

bool DictionaryValue::GetString(const std::string& path, std::string* out_value) const {
  const Value* value = nullptr;
  return Get(path, &value) && value->GetAsString(out_value);
}

bool DictionaryValue::GetString(const std::string& path, std::wstring* out_value) const {
  const Value* value = nullptr;
  return Get(path, &value) && value->GetAsString(out_value);
}

bool DictionaryValue::GetStringASCII(const std::string& path, std::string* out_value) const {
  // Read into a local first, so the caller's string stays unchanged when the text turns out not to
  // be ASCII.
  std::string text;
  if (!GetString(path, &text) || !IsStringASCII(text)) return false;
  if (out_value) out_value->swap(text);
  return true;
}

bool DictionaryValue::GetBinary(const std::string& path, const BinaryValue** out_value) const {
  // Runs the non-const overload, which only looks up and changes nothing in the tree. The
  // dictionary and list getters below do the same.
  return const_cast<DictionaryValue*>(this)->GetBinary(path, const_cast<BinaryValue**>(out_value));
}

bool DictionaryValue::GetBinary(const std::string& path, BinaryValue** out_value) {
  Value* value = nullptr;
  BinaryValue* binary = Get(path, &value) ? AsType<BinaryValue>(value, TYPE_BINARY) : nullptr;
  if (!binary) return false;
  if (out_value) *out_value = binary;
  return true;
}

bool DictionaryValue::GetDictionary(const std::string& path,
                                    const DictionaryValue** out_value) const {
  return const_cast<DictionaryValue*>(this)->GetDictionary(
      path, const_cast<DictionaryValue**>(out_value));
}

bool DictionaryValue::GetDictionary(const std::string& path, DictionaryValue** out_value) {
  Value* value = nullptr;
  DictionaryValue* dictionary =
      Get(path, &value) ? AsType<DictionaryValue>(value, TYPE_DICTIONARY) : nullptr;
  if (!dictionary) return false;
  if (out_value) *out_value = dictionary;
  return true;
}

bool DictionaryValue::GetList(const std::string& path, const ListValue** out_value) const {
  return const_cast<DictionaryValue*>(this)->GetList(path, const_cast<ListValue**>(out_value));
}

bool DictionaryValue::GetList(const std::string& path, ListValue** out_value) {
  Value* value = nullptr;
  ListValue* list = Get(path, &value) ? AsType<ListValue>(value, TYPE_LIST) : nullptr;
  if (!list) return false;
  if (out_value) *out_value = list;
  return true;
}

bool DictionaryValue::GetWithoutPathExpansion(const std::string& key,
                                              const Value** out_value) const {
  // Uses find() and not operator[], which would insert an empty entry for a missing key.
  const auto found = dictionary_.find(key);
  if (found == dictionary_.end()) return false;
  if (out_value) *out_value = found->second.get();
  return true;
}

bool DictionaryValue::GetWithoutPathExpansion(const std::string& key, Value** out_value) {
  return static_cast<const DictionaryValue*>(this)->GetWithoutPathExpansion(
      key, const_cast<const Value**>(out_value));
}

bool DictionaryValue::GetIntegerWithoutPathExpansion(const std::string& key, int* out_value) const {
  const Value* value = nullptr;
  return GetWithoutPathExpansion(key, &value) && value->GetAsInteger(out_value);
}

bool DictionaryValue::GetDoubleWithoutPathExpansion(const std::string& key,
                                                    double* out_value) const {
  const Value* value = nullptr;
  return GetWithoutPathExpansion(key, &value) && value->GetAsDouble(out_value);
}

bool DictionaryValue::GetStringWithoutPathExpansion(const std::string& key,
                                                    std::string* out_value) const {
  const Value* value = nullptr;
  return GetWithoutPathExpansion(key, &value) && value->GetAsString(out_value);
}

bool DictionaryValue::GetStringWithoutPathExpansion(const std::string& key,
                                                    std::wstring* out_value) const {
  const Value* value = nullptr;
  return GetWithoutPathExpansion(key, &value) && value->GetAsString(out_value);
}

bool DictionaryValue::GetDictionaryWithoutPathExpansion(const std::string& key,
                                                        const DictionaryValue** out_value) const {
  return const_cast<DictionaryValue*>(this)->GetDictionaryWithoutPathExpansion(
      key, const_cast<DictionaryValue**>(out_value));
}

bool DictionaryValue::GetDictionaryWithoutPathExpansion(const std::string& key,
                                                        DictionaryValue** out_value) {
  Value* value = nullptr;
  // A value of another type counts as not found. Set(), Get() and MergeDictionary() rely on this
  // to tell whether they can descend.
  DictionaryValue* dictionary = GetWithoutPathExpansion(key, &value)
                                    ? AsType<DictionaryValue>(value, TYPE_DICTIONARY)
                                    : nullptr;
  if (!dictionary) return false;
  if (out_value) *out_value = dictionary;
  return true;
}

bool DictionaryValue::GetListWithoutPathExpansion(const std::string& key,
                                                  const ListValue** out_value) const {
  return const_cast<DictionaryValue*>(this)->GetListWithoutPathExpansion(
      key, const_cast<ListValue**>(out_value));
}

bool DictionaryValue::GetListWithoutPathExpansion(const std::string& key, ListValue** out_value) {
  Value* value = nullptr;
  ListValue* list =
      GetWithoutPathExpansion(key, &value) ? AsType<ListValue>(value, TYPE_LIST) : nullptr;
  if (!list) return false;
  if (out_value) *out_value = list;
  return true;
}

bool DictionaryValue::Remove(const std::string& path, Value** out_value) {
  DCHECK(IsStringUTF8(path));
  // Splits at the last dot: for "a.b.c" the parent is looked up as "a.b" and c is removed from it.
  // The parent stays in place even if this empties it.
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return RemoveWithoutPathExpansion(path, out_value);
  DictionaryValue* parent = nullptr;
  if (!GetDictionary(path.substr(0, dot), &parent)) return false;
  return parent->RemoveWithoutPathExpansion(path.substr(dot + 1), out_value);
}

bool DictionaryValue::RemoveWithoutPathExpansion(const std::string& key, Value** out_value) {
  auto found = dictionary_.find(key);
  if (found == dictionary_.end()) return false;
  // Moved out before the entry is erased, since erasing would delete it. With a null out_value the
  // local deletes the value on return; otherwise the caller becomes its owner.
  std::unique_ptr<Value> removed = std::move(found->second);
  dictionary_.erase(found);
  if (out_value) *out_value = removed.release();
  return true;
}

DictionaryValue* DictionaryValue::DeepCopyWithoutEmptyChildren() const {
  std::unique_ptr<Value> copy = CopyWithoutEmptyChildren(*this);
  // The helper reports an empty result as null, but callers here always get a dictionary that they
  // own.
  if (!copy) return new DictionaryValue;
  return static_cast<DictionaryValue*>(copy.release());
}

// Merges deep copies, so the source, which must not be null, keeps its own values. Merging {a: {y:
// 3}, b: 4} into {a: {x: 1, y: 2}} gives {a: {x: 1, y: 3}, b: 4}.
void DictionaryValue::MergeDictionary(const DictionaryValue* dictionary) {
  for (const auto& [key, value] : *dictionary) {
    const DictionaryValue* source = nullptr;
    DictionaryValue* target = nullptr;
    // Recurses only when both sides hold a dictionary under the key. In every other case the
    // source wins, so lists are replaced and not joined.
    if (value->GetAsDictionary(&source) && GetDictionaryWithoutPathExpansion(key, &target)) {
      target->MergeDictionary(source);
    } else {
      SetWithoutPathExpansion(key, value->DeepCopy());
    }
  }
}

bool DictionaryValue::GetAsDictionary(DictionaryValue** out_value) {
  if (out_value) *out_value = this;
  return true;
}

bool DictionaryValue::GetAsDictionary(const DictionaryValue** out_value) const {
  if (out_value) *out_value = this;
  return true;
}

DictionaryValue* DictionaryValue::DeepCopy() const {
  DictionaryValue* copy = new DictionaryValue;
  // Keys are copied literally; using Set() here would split a key that contains a dot into nested
  // dictionaries.
  for (const auto& [key, value] : dictionary_)
    copy->SetWithoutPathExpansion(key, value->DeepCopy());
  return copy;
}

bool DictionaryValue::Equals(const Value* other) const {
  if (!other || !other->IsType(TYPE_DICTIONARY)) return false;
  const Storage& that = static_cast<const DictionaryValue*>(other)->dictionary_;
  // Equal sizes let the loop below advance both iterators while testing only one for the end.
  if (that.size() != dictionary_.size()) return false;
  auto mine = dictionary_.begin();
  for (auto theirs = that.begin(); theirs != that.end(); ++theirs, ++mine) {
    // Compares entries pairwise, which depends on Storage iterating equal sets of keys in the same
    // order.
    if (mine->first != theirs->first || !mine->second->Equals(theirs->second.get())) return false;
  }
  return true;
}

// ListValue --------------------------------------------------------------------------------------

ListValue::ListValue() : Value(TYPE_LIST) {}

ListValue::~ListValue() = default;

void ListValue::Clear() { list_.clear(); }

bool ListValue::Set(size_t index, Value* in_value) {
  if (!in_value) return false;
  // Writing past the end fills the gap with null values: with two elements, an index of 5 adds
  // nulls at 2, 3 and 4 and puts the value at 5. The list takes ownership, except when a null
  // input is refused.
  if (index >= list_.size()) {
    while (list_.size() < index) list_.emplace_back(CreateNullValue());
    list_.emplace_back(in_value);
  } else if (list_[index].get() != in_value) {
    // Deletes the old element. The check before it keeps a value that is stored over itself from
    // being deleted.
    list_[index].reset(in_value);
  }
  return true;
}

bool ListValue::Get(size_t index, const Value** out_value) const {
  // An index past the end is an ordinary failure, so callers can probe without asking for the size
  // first.
  if (index >= list_.size()) return false;
  if (out_value) *out_value = list_[index].get();
  return true;
}

bool ListValue::Get(size_t index, Value** out_value) {
  return static_cast<const ListValue*>(this)->Get(index, const_cast<const Value**>(out_value));
}

bool ListValue::GetBoolean(size_t index, bool* out_value) const {
  const Value* value = nullptr;
  return Get(index, &value) && value->GetAsBoolean(out_value);
}

bool ListValue::GetInteger(size_t index, int* out_value) const {
  const Value* value = nullptr;
  return Get(index, &value) && value->GetAsInteger(out_value);
}

bool ListValue::GetDouble(size_t index, double* out_value) const {
  const Value* value = nullptr;
  return Get(index, &value) && value->GetAsDouble(out_value);
}

bool ListValue::GetString(size_t index, std::string* out_value) const {
  const Value* value = nullptr;
  return Get(index, &value) && value->GetAsString(out_value);
}

bool ListValue::GetString(size_t index, std::wstring* out_value) const {
  const Value* value = nullptr;
  return Get(index, &value) && value->GetAsString(out_value);
}

bool ListValue::GetBinary(size_t index, const BinaryValue** out_value) const {
  return const_cast<ListValue*>(this)->GetBinary(index, const_cast<BinaryValue**>(out_value));
}

bool ListValue::GetBinary(size_t index, BinaryValue** out_value) {
  Value* value = nullptr;
  // As in the dictionary getters, a bad index and a wrong type both give false, and the result
  // stays owned by the list.
  BinaryValue* binary = Get(index, &value) ? AsType<BinaryValue>(value, TYPE_BINARY) : nullptr;
  if (!binary) return false;
  if (out_value) *out_value = binary;
  return true;
}

bool ListValue::GetDictionary(size_t index, const DictionaryValue** out_value) const {
  return const_cast<ListValue*>(this)->GetDictionary(index,
                                                     const_cast<DictionaryValue**>(out_value));
}

bool ListValue::GetDictionary(size_t index, DictionaryValue** out_value) {
  Value* value = nullptr;
  DictionaryValue* dictionary =
      Get(index, &value) ? AsType<DictionaryValue>(value, TYPE_DICTIONARY) : nullptr;
  if (!dictionary) return false;
  if (out_value) *out_value = dictionary;
  return true;
}

bool ListValue::GetList(size_t index, const ListValue** out_value) const {
  return const_cast<ListValue*>(this)->GetList(index, const_cast<ListValue**>(out_value));
}

bool ListValue::GetList(size_t index, ListValue** out_value) {
  Value* value = nullptr;
  ListValue* list = Get(index, &value) ? AsType<ListValue>(value, TYPE_LIST) : nullptr;
  if (!list) return false;
  if (out_value) *out_value = list;
  return true;
}

bool ListValue::Remove(size_t index, Value** out_value) {
  if (index >= list_.size()) return false;
  std::unique_ptr<Value> removed = std::move(list_[index]);
  // Later elements move down by one, so a caller removing in a loop must not advance its index
  // after a removal.
  list_.erase(list_.begin() + static_cast<ptrdiff_t>(index));
  if (out_value) *out_value = removed.release();
  return true;
}

bool ListValue::Remove(const Value& value, size_t* index) {
  for (size_t i = 0; i < list_.size(); ++i) {
    // Removes only the first match, by content and not by pointer. The element is deleted, so if
    // `value` refers to it the caller's reference ends here.
    if (list_[i]->Equals(&value)) {
      list_.erase(list_.begin() + static_cast<ptrdiff_t>(i));
      if (index) *index = i;
      return true;
    }
  }
  return false;
}

void ListValue::Append(Value* in_value) {
  DCHECK(in_value);
  // Ownership passes to the list. A null is dropped, so stored elements are non-null and the loops
  // over them need no check.
  if (in_value) list_.emplace_back(in_value);
}

bool ListValue::AppendIfNotPresent(Value* in_value) {
  DCHECK(in_value);
  if (!in_value) return false;
  for (const auto& element : list_) {
    if (element->Equals(in_value)) {
      // A duplicate is consumed as well, so the caller must not use or delete the pointer after
      // either result, unless it was null.
      delete in_value;
      return false;
    }
  }
  list_.emplace_back(in_value);
  return true;
}

bool ListValue::Insert(size_t index, Value* in_value) {
  DCHECK(in_value);
  // An index equal to the size appends. Anything larger is refused and not padded as Set() does,
  // and the value then still belongs to the caller.
  if (!in_value || index > list_.size()) return false;
  list_.emplace(list_.begin() + static_cast<ptrdiff_t>(index), in_value);
  return true;
}

ListValue::const_iterator ListValue::Find(const Value& value) const {
  for (auto it = list_.begin(); it != list_.end(); ++it) {
    // Compares by content, deeply for nested containers; end() means that nothing matched. The
    // iterator lasts only until the list is changed.
    if (value.Equals(it->get())) return it;
  }
  return list_.end();
}

bool ListValue::GetAsList(ListValue** out_value) {
  if (out_value) *out_value = this;
  return true;
}

bool ListValue::GetAsList(const ListValue** out_value) const {
  if (out_value) *out_value = this;
  return true;
}

ListValue* ListValue::DeepCopy() const {
  ListValue* copy = new ListValue;
  // Copies each element recursively, so the two lists share nothing and can be changed or deleted
  // independently.
  for (const auto& element : list_) copy->Append(element->DeepCopy());
  return copy;
}

bool ListValue::Equals(const Value* other) const {
  if (!other || !other->IsType(TYPE_LIST)) return false;
  const Storage& that = static_cast<const ListValue*>(other)->list_;
  if (that.size() != list_.size()) return false;
  for (size_t i = 0; i < list_.size(); ++i) {
    // Order matters: [1, 2] and [2, 1] are different lists.
    if (!list_[i]->Equals(that[i].get())) return false;
  }
  return true;
}

}  // namespace cr_base
