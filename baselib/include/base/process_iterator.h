// ProcessIterator: walks a snapshot of the running processes, optionally filtered;
// NamedProcessIterator keeps those of one executable name.
#pragma once

#include <windows.h>

#include <list>
#include <string>

namespace cr_base {

typedef PROCESSENTRY32W ProcessEntry;
typedef std::list<ProcessEntry> ProcessEntries;

// Supplied by callers.
class ProcessFilter {
 public:
  virtual ~ProcessFilter() = default;
  virtual bool Includes(const ProcessEntry& entry) const = 0;
};

class ProcessIterator {
 public:
  explicit ProcessIterator(const ProcessFilter* filter);
  virtual ~ProcessIterator();
  ProcessIterator(const ProcessIterator&) = delete;
  ProcessIterator& operator=(const ProcessIterator&) = delete;

  // The next accepted entry, or null at the end; valid until the next call.
  const ProcessEntry* NextProcessEntry();
  // Copies of all remaining accepted entries.
  ProcessEntries Snapshot();

 protected:
  virtual bool IncludeEntry();
  const ProcessEntry& entry() const { return entry_; }

 private:
  bool CheckForNextProcess();

  HANDLE snapshot_;
  bool started_iteration_ = false;
  ProcessEntry entry_;
  const ProcessFilter* filter_;
};

class NamedProcessIterator : public ProcessIterator {
 public:
  NamedProcessIterator(const std::wstring& executable_name, const ProcessFilter* filter);
  ~NamedProcessIterator() override;

 protected:
  bool IncludeEntry() override;

 private:
  std::wstring executable_name_;
};

}  // namespace cr_base
