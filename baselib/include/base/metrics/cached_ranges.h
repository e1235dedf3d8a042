// CachedRanges: the bucket boundaries of a histogram with their checksum, shareable between
// histograms whose boundaries are equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cr_base {

class CachedRanges {
 public:
  CachedRanges(size_t bucket_count, int initial_value)
      : ranges_(bucket_count, initial_value), range_checksum_(0) {}

  int ranges(size_t index) const { return ranges_[index]; }
  void SetBucketRange(size_t index, int value) { ranges_[index] = value; }
  size_t size() const { return ranges_.size(); }

  uint32_t range_checksum() const { return range_checksum_; }
  void SetRangeChecksum(uint32_t checksum) { range_checksum_ = checksum; }

  // Same checksum, same number of entries, same entries.
  bool Equals(const CachedRanges& other) const {
    return range_checksum_ == other.range_checksum_ && ranges_ == other.ranges_;
  }

 private:
  std::vector<int> ranges_;
  uint32_t range_checksum_;
};

}  // namespace cr_base
