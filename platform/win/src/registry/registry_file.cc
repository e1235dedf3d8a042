// A root's keys and values as the bytes of its file, and back. The layout: a signature, then the
// root key; a key is its name, its values and its subkeys; a value is its name, type and data.
// Numbers are 32-bit little-endian, names are counts of 32-bit units, data a byte count and bytes.
#include "registry/registry_file.h"

#include <cstring>

namespace win_stand_in {
namespace {

constexpr std::string_view kSignature("skinshot-registry-1\n", 20);
// The fewest bytes a value or a key takes, to refuse counts the file cannot hold.
constexpr uint64_t kMinRecordSize = 12;

void PutNumber(std::string* out, uint32_t number) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
}

void PutName(std::string* out, const std::wstring& name) {
  PutNumber(out, static_cast<uint32_t>(name.size()));
  for (wchar_t c : name) PutNumber(out, static_cast<uint32_t>(c));
}

void PutKey(std::string* out, const RegistryKeyNode& key) {
  PutName(out, key.name);
  PutNumber(out, static_cast<uint32_t>(key.values.size()));
  for (const RegistryValue& value : key.values) {
    PutName(out, value.name);
    PutNumber(out, value.type);
    PutNumber(out, static_cast<uint32_t>(value.data.size()));
    out->append(reinterpret_cast<const char*>(value.data.data()), value.data.size());
  }
  PutNumber(out, static_cast<uint32_t>(key.subkeys.size()));
  for (const auto& subkey : key.subkeys) PutKey(out, *subkey);
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return bytes_.empty(); }

  bool Skip(std::string_view expected) {
    if (bytes_.substr(0, expected.size()) != expected) return false;
    bytes_.remove_prefix(expected.size());
    return true;
  }

  bool Number(uint32_t* number) {
    if (bytes_.size() < 4) return false;
    *number = 0;
    for (int i = 0; i < 4; ++i)
      *number |= static_cast<uint32_t>(static_cast<BYTE>(bytes_[i])) << (8 * i);
    bytes_.remove_prefix(4);
    return true;
  }

  // A count of records of at least `record_size` bytes each that the rest can hold.
  bool Count(uint32_t* count, uint64_t record_size) {
    return Number(count) && *count * record_size <= bytes_.size();
  }

  bool Name(std::wstring* name) {
    uint32_t size;
    if (!Count(&size, 4)) return false;
    name->resize(size);
    for (wchar_t& c : *name) {
      uint32_t unit = 0;
      Number(&unit);  // Cannot fail: Count checked the room.
      c = static_cast<wchar_t>(unit);
    }
    return true;
  }

  bool Data(std::vector<BYTE>* data) {
    uint32_t size;
    if (!Count(&size, 1)) return false;
    data->assign(bytes_.begin(), bytes_.begin() + size);
    bytes_.remove_prefix(size);
    return true;
  }

  // The depth is bounded, so the recursion is too.
  bool Key(RegistryKeyNode* key, size_t depth) {
    uint32_t value_count;
    if (!Name(&key->name) || !Count(&value_count, kMinRecordSize)) return false;
    for (uint32_t i = 0; i < value_count; ++i) {
      RegistryValue value;
      if (!Name(&value.name) || !Number(&value.type) || !Data(&value.data)) return false;
      if (key->FindValue(value.name) != nullptr) return false;
      key->values.push_back(std::move(value));
    }
    uint32_t subkey_count;
    if (!Count(&subkey_count, kMinRecordSize)) return false;
    if (subkey_count > 0 && depth >= kMaxRegistryDepth) return false;
    for (uint32_t i = 0; i < subkey_count; ++i) {
      auto subkey = std::make_unique<RegistryKeyNode>();
      if (!Key(subkey.get(), depth + 1)) return false;
      if (subkey->name.empty()) return false;
      // Written in sorted order; anything else is not a file of this store.
      if (!key->subkeys.empty() && !RegistryNameLess(key->subkeys.back()->name, subkey->name)) {
        return false;
      }
      key->subkeys.push_back(std::move(subkey));
    }
    return true;
  }

 private:
  std::string_view bytes_;
};

}  // namespace

std::string SerializeRegistryTree(const RegistryKeyNode& root) {
  std::string out(kSignature);
  PutKey(&out, root);
  return out;
}

std::unique_ptr<RegistryKeyNode> ParseRegistryTree(std::string_view bytes) {
  Reader reader(bytes);
  auto root = std::make_unique<RegistryKeyNode>();
  if (!reader.Skip(kSignature) || !reader.Key(root.get(), 0) || !reader.AtEnd()) return nullptr;
  return root;
}

}  // namespace win_stand_in
