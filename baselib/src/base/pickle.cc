// Pickle writing, growth and copying, and the reading iterator.
#include "base/pickle.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"

namespace {

// Serialises values into one growing block, a header followed by a payload, and reads them back in
// the same order. Writers go through BeginWrite, which aligns the start to 4 bytes and grows the
// block, and EndWrite, which zeroes the padding; readers go through Advance, which checks bounds
// and skips that same padding. Variable-sized values carry a length in front. A pickle either owns
// its block or borrows foreign bytes, marked by a special capacity, and then it may be neither
// written nor freed.
constexpr uint64_t AlignUp(uint64_t value, uint64_t alignment) {
  // Rounds up by integer division: 5 with alignment 4 becomes 8 / 4 * 4 = 8, while 8 stays 8.
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace

// ---- PickleIterator ----

PickleIterator::PickleIterator(const Pickle& pickle) {
  if (!pickle.data()) return;
  read_ptr_ = pickle.payload();
  read_end_ptr_ = read_ptr_ + pickle.payload_size();
}

const char* PickleIterator::Advance(int64_t length) {
  const int64_t available = read_end_ptr_ - read_ptr_;
  // Comparing with the bytes left, rather than adding to the pointer first, keeps a huge length
  // from overflowing. On failure the position does not move.
  if (length < 0 || length > available) return nullptr;
  const char* current = read_ptr_;
  // A payload whose size is not a multiple of 4 ends inside the last slot.
  read_ptr_ +=
      std::min<int64_t>(static_cast<int64_t>(AlignUp(length, sizeof(uint32_t))), available);
  return current;
}

template <typename T>
bool PickleIterator::ReadPod(T* result) {
  const char* bytes = Advance(sizeof(T));
  if (!bytes) return false;
  // Copied bytewise because a borrowed buffer need not be aligned for T.
  memcpy(result, bytes, sizeof(T));
  return true;
}

// A negative length fails after its 4 bytes are consumed, so callers that promise an unchanged
// position must rewind.
bool PickleIterator::ReadLength(int* length) {
  int value = 0;
  if (!ReadPod(&value) || value < 0) return false;
  *length = value;
  return true;
}

bool PickleIterator::ReadBool(bool* result) {
  const char* bytes = Advance(1);
  if (!bytes) return false;
  *result = *bytes != 0;
  return true;
}

bool PickleIterator::ReadInt(int* result) { return ReadPod(result); }

bool PickleIterator::ReadLong(long* result) {
  // A long travels as 32 bits whatever its native size, matching WriteLong; the sign is extended
  // on reading.
  int32_t value = 0;
  if (!ReadPod(&value)) return false;
  *result = value;
  return true;
}

bool PickleIterator::ReadUInt16(uint16_t* result) { return ReadPod(result); }
bool PickleIterator::ReadUInt32(uint32_t* result) { return ReadPod(result); }
bool PickleIterator::ReadInt64(int64_t* result) { return ReadPod(result); }
bool PickleIterator::ReadUInt64(uint64_t* result) { return ReadPod(result); }

bool PickleIterator::ReadString(std::string* result) {
  const char* bytes = nullptr;
  int length = 0;
  if (!ReadData(&bytes, &length)) return false;
  result->assign(bytes, static_cast<size_t>(length));
  return true;
}

bool PickleIterator::ReadString16(cr_base::string16* result) {
  const PickleIterator start = *this;
  int units = 0;
  if (ReadLength(&units)) {
    // The length counts UTF-16 units. Widening before doubling matters: 1,200,000,000 units need
    // 2,400,000,000 bytes, which would overflow an int.
    const int64_t bytes_needed = static_cast<int64_t>(units) * 2;
    const char* bytes = bytes_needed <= INT_MAX ? Advance(bytes_needed) : nullptr;
    if (bytes) {
      result->resize(static_cast<size_t>(units));
      memcpy(result->data(), bytes, static_cast<size_t>(bytes_needed));
      return true;
    }
  }
  *this = start;
  return false;
}

bool PickleIterator::ReadWString(std::wstring* result) {
  cr_base::string16 utf16;
  if (!ReadString16(&utf16)) return false;
  *result = cr_base::UTF16ToWide(utf16);
  return true;
}

// Hands out a pointer into the pickle's own buffer, so it lasts only as long as that buffer stays
// in place. Failure leaves null, zero and the old position.
bool PickleIterator::ReadData(const char** data, int* length) {
  *data = nullptr;
  *length = 0;
  const PickleIterator start = *this;
  int size = 0;
  if (ReadLength(&size) && ReadBytes(data, size)) {
    *length = size;
    return true;
  }
  *this = start;
  return false;
}

bool PickleIterator::ReadBytes(const char** data, int length) {
  const char* bytes = Advance(length);
  if (!bytes) return false;
  *data = bytes;
  return true;
}

// ---- Pickle ----

Pickle::Pickle() : header_size_(sizeof(Header)) {
  CHECK(Resize(kPayloadUnit));
  header_->payload_size = 0;
}

Pickle::Pickle(int header_size)
    : header_size_(
          static_cast<size_t>(AlignUp(static_cast<uint64_t>(header_size), sizeof(uint32_t)))) {
  CHECK(Resize(kPayloadUnit));
  header_->payload_size = 0;
}

// Borrows `data`, which must outlive this object. The header size is inferred as total minus
// payload: 20 bytes with a payload size of 12 give a header of 8.
Pickle::Pickle(const char* data, int data_len) : capacity_(kCapacityReadOnly) {
  if (!data || data_len < static_cast<int>(sizeof(Header))) return;
  uint32_t payload_size = 0;
  memcpy(&payload_size, data, sizeof(payload_size));
  // Signed 64-bit arithmetic turns a payload size larger than the data into a negative header
  // size, which the next check rejects.
  const int64_t header_size = static_cast<int64_t>(data_len) - payload_size;
  if (header_size < static_cast<int64_t>(sizeof(Header)) || header_size % sizeof(uint32_t) != 0)
    return;
  header_size_ = static_cast<size_t>(header_size);
  header_ = reinterpret_cast<Header*>(const_cast<char*>(data));
}

Pickle::Pickle(const Pickle& other) { CopyFrom(other); }

Pickle& Pickle::operator=(const Pickle& other) {
  if (this == &other) return *this;
  // Borrowed bytes are dropped without freeing, and the capacity is cleared so that Resize will
  // accept the object and allocate a block of its own.
  if (capacity_ == kCapacityReadOnly) {
    header_ = nullptr;
    capacity_ = 0;
  }
  if (header_size_ != other.header_size_) {
    free(header_);
    header_ = nullptr;
    capacity_ = 0;
  }
  CopyFrom(other);
  return *this;
}

Pickle::~Pickle() {
  if (capacity_ != kCapacityReadOnly) free(header_);
}

// The result owns its memory even when the source only borrows.
void Pickle::CopyFrom(const Pickle& other) {
  // A pickle over unusable foreign bytes copies as an empty one.
  header_size_ = other.header_ ? other.header_size_ : sizeof(Header);
  variable_buffer_offset_ = other.variable_buffer_offset_;
  const size_t size = header_size_ + other.payload_size();
  const bool resized = Resize(size);
  CHECK(resized);
  if (other.header_) {
    memcpy(header_, other.header_, size);
  } else {
    header_->payload_size = 0;
  }
}

bool Pickle::Resize(size_t new_capacity) {
  CHECK(capacity_ != kCapacityReadOnly);
  new_capacity = static_cast<size_t>(AlignUp(new_capacity, kPayloadUnit));
  // If realloc fails the old block remains valid, so header and capacity are left as they were.
  // Success may move the block and invalidate pointers into it.
  void* grown = realloc(header_, new_capacity);
  if (!grown) return false;
  header_ = static_cast<Header*>(grown);
  capacity_ = new_capacity;
  return true;
}

// Returns where the value goes, or null if it cannot fit. With a payload of 5 bytes, a 4-byte
// value starts at offset 8 and the payload size becomes 12; trailing padding is not counted until
// another write follows.
char* Pickle::BeginWrite(size_t length) {
  // Foreign bytes are never written: a read-only pickle has no room of its own, or none at all.
  CHECK(capacity_ != kCapacityReadOnly);
  const uint64_t offset = AlignUp(header_->payload_size, sizeof(uint32_t));
  const uint64_t new_size = offset + length;
  // The header stores the payload size in 32 bits.
  if (new_size > UINT32_MAX) return nullptr;
  const uint64_t needed = header_size_ + new_size;
  // Doubling keeps repeated small writes from reallocating each time; a larger single request
  // takes what it needs.
  if (needed > capacity_ && !Resize(std::max<size_t>(capacity_ * 2, needed))) return nullptr;
  header_->payload_size = static_cast<uint32_t>(new_size);
  return reinterpret_cast<char*>(header_) + header_size_ + offset;
}

void Pickle::EndWrite(char* dest, size_t length) {
  // A 5-byte value gets 3 zero bytes, so leftover heap contents do not end up between values.
  const size_t padding = static_cast<size_t>(AlignUp(length, sizeof(uint32_t))) - length;
  // The padding lies inside the capacity: it is a multiple of 64, so of 4.
  memset(dest + length, 0, padding);
}

bool Pickle::WriteBytes(const void* data, int length) {
  if (length < 0) return false;
  char* dest = BeginWrite(static_cast<size_t>(length));
  if (!dest) return false;
  // Skipping the copy for zero length lets `data` be null then.
  if (length > 0) memcpy(dest, data, static_cast<size_t>(length));
  EndWrite(dest, static_cast<size_t>(length));
  return true;
}

bool Pickle::WriteBool(bool value) {
  const char byte = value ? 1 : 0;
  return WriteBytes(&byte, 1);
}

bool Pickle::WriteInt(int value) { return WriteBytes(&value, sizeof(value)); }

bool Pickle::WriteLong(long value) {
  const int32_t narrow = static_cast<int32_t>(value);
  return WriteBytes(&narrow, sizeof(narrow));
}

bool Pickle::WriteUInt16(uint16_t value) { return WriteBytes(&value, sizeof(value)); }
bool Pickle::WriteUInt32(uint32_t value) { return WriteBytes(&value, sizeof(value)); }
bool Pickle::WriteInt64(int64_t value) { return WriteBytes(&value, sizeof(value)); }
bool Pickle::WriteUInt64(uint64_t value) { return WriteBytes(&value, sizeof(value)); }

bool Pickle::WriteString(const std::string& value) {
  if (value.size() > INT_MAX) return false;
  return WriteData(value.data(), static_cast<int>(value.size()));
}

bool Pickle::WriteString16(const cr_base::string16& value) {
  // Halving the limit keeps `units * 2` within an int.
  if (value.size() > INT_MAX / 2) return false;
  const int units = static_cast<int>(value.size());
  return WriteInt(units) && WriteBytes(value.data(), units * 2);
}

bool Pickle::WriteWString(const std::wstring& value) {
  return WriteString16(cr_base::WideToUTF16(value));
}

bool Pickle::WriteData(const char* data, int length) {
  return length >= 0 && WriteInt(length) && WriteBytes(data, length);
}

// Reserves a zeroed block behind its length for the caller to fill in directly. The pointer is
// good until a later write makes the buffer grow.
char* Pickle::BeginWriteData(int length) {
  if (length < 0 || !WriteInt(length)) return nullptr;
  // The length just written ends the payload.
  const size_t length_offset = header_size_ + header_->payload_size - sizeof(int);
  char* dest = BeginWrite(static_cast<size_t>(length));
  if (!dest) return nullptr;
  memset(dest, 0, static_cast<size_t>(length));
  EndWrite(dest, static_cast<size_t>(length));
  variable_buffer_offset_ = length_offset;
  return dest;
}

// Shrinks the block from BeginWriteData, which must still be the last value because the bytes are
// cut from the payload's end. Trimming 10 bytes to 5 in an otherwise empty payload takes its size
// from 14 to 9.
void Pickle::TrimWriteData(int new_length) {
  // A real length field lies behind the header, so offset 0 means no block was reserved.
  if (variable_buffer_offset_ == 0) return;
  char* length_field = reinterpret_cast<char*>(header_) + variable_buffer_offset_;
  int current = 0;
  memcpy(&current, length_field, sizeof(current));
  if (new_length < 0 || new_length > current) return;
  header_->payload_size -= static_cast<uint32_t>(current - new_length);
  memcpy(length_field, &new_length, sizeof(new_length));
  // The next value starts at the aligned end: its padding must read as zeros again.
  char* data_end = length_field + sizeof(new_length) + new_length;
  memset(data_end, 0, static_cast<size_t>(AlignUp(new_length, sizeof(uint32_t))) - new_length);
}

// Finds where the first pickle in a byte stream ends, or returns null while it is incomplete. A
// header of 8 and a payload of 12 need 20 bytes; with exactly 20 the result equals `end`.
const char* Pickle::FindNext(size_t header_size, const char* start, const char* end) {
  if (!start || end < start || end - start < static_cast<ptrdiff_t>(sizeof(Header))) return nullptr;
  uint32_t payload_size = 0;
  memcpy(&payload_size, start, sizeof(payload_size));
  // Wide arithmetic: header size plus payload may not wrap past the end.
  const uint64_t total = static_cast<uint64_t>(header_size) + payload_size;
  if (total < header_size || total > static_cast<uint64_t>(end - start)) return nullptr;
  return start + total;
}
