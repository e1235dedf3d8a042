// Pickle: a growable byte buffer of 4-byte aligned values behind a size header, and its reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/strings/string16.h"

class Pickle;

// Reads the values of a pickle back in the order they were written. Every read checks the bytes
// left first and never moves the read position past the end of the payload.
class PickleIterator {
 public:
  PickleIterator() = default;
  explicit PickleIterator(const Pickle& pickle);

  bool ReadBool(bool* result);
  bool ReadInt(int* result);
  // A long travels as 32 bits.
  bool ReadLong(long* result);
  bool ReadUInt16(uint16_t* result);
  bool ReadUInt32(uint32_t* result);
  bool ReadInt64(int64_t* result);
  bool ReadUInt64(uint64_t* result);
  bool ReadString(std::string* result);
  bool ReadWString(std::wstring* result);
  bool ReadString16(cr_base::string16* result);
  // Points into the pickle; both outputs are cleared first.
  bool ReadData(const char** data, int* length);
  bool ReadBytes(const char** data, int length);

 private:
  // The next `length` bytes, or null when fewer remain; advances by the aligned length.
  const char* Advance(int64_t length);
  template <typename T>
  bool ReadPod(T* result);
  // A 32-bit length that is not negative.
  bool ReadLength(int* length);

  const char* read_ptr_ = nullptr;
  const char* read_end_ptr_ = nullptr;
};

class Pickle {
 public:
  // The size field that starts every pickle.
  struct Header {
    uint32_t payload_size;
  };

  Pickle();
  // `header_size` is rounded up to a multiple of 4; callers pass 4 to 64.
  explicit Pickle(int header_size);
  // Read-only over foreign bytes; nothing is copied, and a write is a failed check that ends the
  // process. Bytes whose header does not fit give a pickle without buffer, from which nothing
  // can be read.
  Pickle(const char* data, int data_len);
  Pickle(const Pickle& other);
  Pickle& operator=(const Pickle& other);
  virtual ~Pickle();

  // Header and payload.
  size_t size() const { return header_ ? header_size_ + header_->payload_size : 0; }
  const void* data() const { return header_; }
  size_t payload_size() const { return header_ ? header_->payload_size : 0; }
  const char* payload() const { return reinterpret_cast<const char*>(header_) + header_size_; }
  size_t header_size() const { return header_size_; }
  size_t capacity() const { return capacity_; }

  bool WriteBool(bool value);
  bool WriteInt(int value);
  bool WriteLong(long value);
  bool WriteUInt16(uint16_t value);
  bool WriteUInt32(uint32_t value);
  bool WriteInt64(int64_t value);
  bool WriteUInt64(uint64_t value);
  bool WriteString(const std::string& value);
  // Written as UTF-16 units.
  bool WriteWString(const std::wstring& value);
  bool WriteString16(const cr_base::string16& value);
  bool WriteData(const char* data, int length);
  bool WriteBytes(const void* data, int length);

  // Writes the length and reserves that many bytes for the caller to fill; one per pickle.
  char* BeginWriteData(int length);
  // Shrinks the buffer of BeginWriteData; lengths outside 0 … the current one change nothing.
  void TrimWriteData(int new_length);

  // The end of the pickle that starts at `start`, or null when it does not fit before `end`.
  static const char* FindNext(size_t header_size, const char* start, const char* end);

  template <class T>
  T* headerT() {
    return static_cast<T*>(header_);
  }
  template <class T>
  const T* headerT() const {
    return static_cast<const T*>(header_);
  }

  static constexpr size_t kCapacityReadOnly = static_cast<size_t>(-1);
  static constexpr size_t kPayloadUnit = 64;

 private:
  // Grows the payload by `length` bytes at the next aligned position; null when it cannot grow.
  char* BeginWrite(size_t length);
  // Zeroes the bytes after a value up to the next multiple of 4.
  void EndWrite(char* dest, size_t length);
  bool Resize(size_t new_capacity);
  // Takes a copy of the other pickle's bytes; a failed copy ends the process.
  void CopyFrom(const Pickle& other);

  Header* header_ = nullptr;
  size_t header_size_ = 0;
  size_t capacity_ = 0;
  size_t variable_buffer_offset_ = 0;
};
