// The variant value tree (null, boolean, integer, 64-bit integer, double, string, binary,
// dictionary, list) that JSON is read into and written from.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cr_base {

class DictionaryValue;
class ListValue;

// The name of a value type in error texts: "Boolean" ... "Integer64", "Unknown" for the rest.
const char* ValueTypeName(int type);

// A plain Value is the null value. Every stored value is owned by its container; factories and
// DeepCopy hand new values to the caller.
class Value {
 public:
  enum Type {
    TYPE_NULL = 0,
    TYPE_BOOLEAN,
    TYPE_INTEGER,
    TYPE_DOUBLE,
    TYPE_STRING,
    TYPE_BINARY,
    TYPE_DICTIONARY,
    TYPE_LIST,
    TYPE_INTEGER64,
  };

  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  virtual ~Value();

  static Value* CreateNullValue();
  static Value* CreateBooleanValue(bool in_value);
  static Value* CreateIntegerValue(int in_value);
  static Value* CreateInteger64Value(int64_t in_value);
  static Value* CreateDoubleValue(double in_value);
  static Value* CreateStringValue(const std::string& in_value);
  static Value* CreateStringValue(const std::wstring& in_value);

  Type GetType() const { return type_; }
  bool IsType(Type type) const { return type_ == type; }

  // Each conversion accepts a null `out` and then only answers whether it would succeed.
  virtual bool GetAsBoolean(bool* out_value) const;
  virtual bool GetAsInteger(int* out_value) const;
  virtual bool GetAsDouble(double* out_value) const;
  virtual bool GetAsString(std::wstring* out_value) const;
  virtual bool GetAsString(std::string* out_value) const;
  virtual bool GetAsList(ListValue** out_value);
  virtual bool GetAsList(const ListValue** out_value) const;
  virtual bool GetAsDictionary(DictionaryValue** out_value);
  virtual bool GetAsDictionary(const DictionaryValue** out_value) const;
  virtual Value* DeepCopy() const;
  virtual bool Equals(const Value* other) const;
  virtual bool GetAsInteger64(int64_t* out_value) const;

  // True when both are null, false when one is, else a->Equals(b).
  static bool Equals(const Value* a, const Value* b);

 protected:
  explicit Value(Type type) : type_(type) {}

 private:
  Type type_;
};

class FundamentalValue : public Value {
 public:
  explicit FundamentalValue(bool in_value);
  explicit FundamentalValue(int in_value);
  explicit FundamentalValue(int64_t in_value);
  // NaN and the infinities cannot be written as JSON: they are stored as 0.0.
  explicit FundamentalValue(double in_value);
  ~FundamentalValue() override;

  bool GetAsBoolean(bool* out_value) const override;
  bool GetAsInteger(int* out_value) const override;
  bool GetAsDouble(double* out_value) const override;
  bool GetAsInteger64(int64_t* out_value) const override;
  Value* DeepCopy() const override;
  bool Equals(const Value* other) const override;

 private:
  union {
    bool boolean_value_;
    int64_t integer_value_;  // TYPE_INTEGER (sign-extended) and TYPE_INTEGER64
    double double_value_;
  };
};

class StringValue : public Value {
 public:
  // `in_value` is UTF-8.
  explicit StringValue(const std::string& in_value);
  explicit StringValue(const std::wstring& in_value);
  ~StringValue() override;

  bool GetAsString(std::string* out_value) const override;
  bool GetAsString(std::wstring* out_value) const override;
  Value* DeepCopy() const override;
  bool Equals(const Value* other) const override;

 private:
  std::string value_;
};

class BinaryValue : public Value {
 public:
  ~BinaryValue() override;

  // Takes a buffer allocated with new[]; null for a null buffer or a size beyond 32 bits.
  static BinaryValue* Create(char* buffer, size_t size);
  // Copies the bytes; null for a null buffer or a size beyond 32 bits.
  static BinaryValue* CreateWithCopiedBuffer(const char* buffer, size_t size);

  size_t GetSize() const { return size_; }
  const char* GetBuffer() const { return buffer_.get(); }

  Value* DeepCopy() const override;
  bool Equals(const Value* other) const override;

 private:
  BinaryValue(std::unique_ptr<char[]> buffer, uint32_t size);

  std::unique_ptr<char[]> buffer_;
  uint32_t size_;
};

// Keys are UTF-8 and ordered byte-wise. A path is a sequence of keys joined by ".".
class DictionaryValue : public Value {
 public:
  typedef std::map<std::string, std::unique_ptr<Value>> Storage;
  typedef Storage::const_iterator const_iterator;

  DictionaryValue();
  ~DictionaryValue() override;

  bool HasKey(const std::string& key) const;
  size_t size() const { return dictionary_.size(); }
  bool empty() const { return dictionary_.empty(); }
  const_iterator begin() const { return dictionary_.begin(); }
  const_iterator end() const { return dictionary_.end(); }

  void Clear();

  // Stores under a dotted path, replacing non-dictionaries on the way with new dictionaries.
  // Takes ownership; a null value is not stored.
  void Set(const std::string& path, Value* in_value);
  void SetBoolean(const std::string& path, bool in_value);
  void SetInteger(const std::string& path, int in_value);
  void SetInteger64(const std::string& path, int64_t in_value);
  void SetDouble(const std::string& path, double in_value);
  void SetString(const std::string& path, const std::string& in_value);
  void SetString(const std::string& path, const std::wstring& in_value);
  // The key is literal: dots are part of it.
  void SetWithoutPathExpansion(const std::string& key, Value* in_value);

  // The getters leave `out_value` untouched when the value is absent or of another kind.
  bool Get(const std::string& path, const Value** out_value) const;
  bool Get(const std::string& path, Value** out_value);
  bool GetBoolean(const std::string& path, bool* out_value) const;
  bool GetInteger(const std::string& path, int* out_value) const;
  bool GetDouble(const std::string& path, double* out_value) const;
  bool GetString(const std::string& path, std::string* out_value) const;
  bool GetString(const std::string& path, std::wstring* out_value) const;
  // False when the text is not pure ASCII.
  bool GetStringASCII(const std::string& path, std::string* out_value) const;
  bool GetBinary(const std::string& path, const BinaryValue** out_value) const;
  bool GetBinary(const std::string& path, BinaryValue** out_value);
  bool GetDictionary(const std::string& path, const DictionaryValue** out_value) const;
  bool GetDictionary(const std::string& path, DictionaryValue** out_value);
  bool GetList(const std::string& path, const ListValue** out_value) const;
  bool GetList(const std::string& path, ListValue** out_value);

  bool GetWithoutPathExpansion(const std::string& key, const Value** out_value) const;
  bool GetWithoutPathExpansion(const std::string& key, Value** out_value);
  bool GetIntegerWithoutPathExpansion(const std::string& key, int* out_value) const;
  bool GetDoubleWithoutPathExpansion(const std::string& key, double* out_value) const;
  bool GetStringWithoutPathExpansion(const std::string& key, std::string* out_value) const;
  bool GetStringWithoutPathExpansion(const std::string& key, std::wstring* out_value) const;
  bool GetDictionaryWithoutPathExpansion(const std::string& key,
                                         const DictionaryValue** out_value) const;
  bool GetDictionaryWithoutPathExpansion(const std::string& key, DictionaryValue** out_value);
  bool GetListWithoutPathExpansion(const std::string& key, const ListValue** out_value) const;
  bool GetListWithoutPathExpansion(const std::string& key, ListValue** out_value);

  // With `out_value` the caller receives the removed value, else it is deleted.
  bool Remove(const std::string& path, Value** out_value);
  bool RemoveWithoutPathExpansion(const std::string& key, Value** out_value);

  // A copy without empty dictionaries and lists at any depth; never null.
  DictionaryValue* DeepCopyWithoutEmptyChildren() const;

  // Deep-copies every entry of `dictionary` in, merging nested dictionaries key by key.
  void MergeDictionary(const DictionaryValue* dictionary);

  bool GetAsDictionary(DictionaryValue** out_value) override;
  bool GetAsDictionary(const DictionaryValue** out_value) const override;
  DictionaryValue* DeepCopy() const override;
  bool Equals(const Value* other) const override;

 private:
  Storage dictionary_;
};

class ListValue : public Value {
 public:
  typedef std::vector<std::unique_ptr<Value>> Storage;
  typedef Storage::const_iterator const_iterator;

  ListValue();
  ~ListValue() override;

  void Clear();
  size_t GetSize() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

  // Past the end, pads with null values first. False (and nothing taken) for a null value.
  bool Set(size_t index, Value* in_value);

  bool Get(size_t index, const Value** out_value) const;
  bool Get(size_t index, Value** out_value);
  bool GetBoolean(size_t index, bool* out_value) const;
  bool GetInteger(size_t index, int* out_value) const;
  bool GetDouble(size_t index, double* out_value) const;
  bool GetString(size_t index, std::string* out_value) const;
  bool GetString(size_t index, std::wstring* out_value) const;
  bool GetBinary(size_t index, const BinaryValue** out_value) const;
  bool GetBinary(size_t index, BinaryValue** out_value);
  bool GetDictionary(size_t index, const DictionaryValue** out_value) const;
  bool GetDictionary(size_t index, DictionaryValue** out_value);
  bool GetList(size_t index, const ListValue** out_value) const;
  bool GetList(size_t index, ListValue** out_value);

  // With `out_value` the caller receives the removed value, else it is deleted.
  bool Remove(size_t index, Value** out_value);
  // Removes and deletes the first element equal to `value`.
  bool Remove(const Value& value, size_t* index);

  // Each takes ownership; a null value is not stored.
  void Append(Value* in_value);
  // Deletes `in_value` and returns false when an equal element is present.
  bool AppendIfNotPresent(Value* in_value);
  // False, leaving the value with the caller, when `index` is past the end.
  bool Insert(size_t index, Value* in_value);

  const_iterator Find(const Value& value) const;

  bool GetAsList(ListValue** out_value) override;
  bool GetAsList(const ListValue** out_value) const override;
  ListValue* DeepCopy() const override;
  bool Equals(const Value* other) const override;

 private:
  Storage list_;
};

// Writes and reads values in some external form; nothing here implements it.
class ValueSerializer {
 public:
  virtual ~ValueSerializer() = default;

  virtual bool Serialize(const Value& root) = 0;
  // A new value owned by the caller, or null; on failure `error_code` and `error_message` (when
  // given) say why.
  virtual Value* Deserialize(int* error_code, std::string* error_message) = 0;
};

}  // namespace cr_base
