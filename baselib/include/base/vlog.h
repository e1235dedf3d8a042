// VlogInfo: the verbosity of each source file, from the "v" and "vmodule" switches.
#pragma once

#include <string>
#include <vector>

#include "base/strings/string_piece.h"

namespace cr_base {

class VlogInfo {
 public:
  // `v_switch` is the level for every file; `vmodule_switch` holds "pattern=level" pairs
  // separated by ",", where a pattern holding a slash is matched against the whole file path
  // and any other against the module (the file name without extension and "-inl").
  // The level of "v" is stored into *min_log_level as its negative.
  VlogInfo(const std::string& v_switch, const std::string& vmodule_switch, int* min_log_level);
  VlogInfo(const VlogInfo&) = delete;
  VlogInfo& operator=(const VlogInfo&) = delete;

  // The level of the first pattern that matches `file`, else the level of "v".
  int GetVlogLevel(const StringPiece& file) const;

 private:
  struct VmodulePattern {
    enum MatchTarget { MATCH_MODULE, MATCH_FILE };

    explicit VmodulePattern(const std::string& pattern);

    std::string pattern;
    int vlog_level = 0;
    MatchTarget match_target;
  };

  void SetMaxVlogLevel(int level);
  int GetMaxVlogLevel() const;

  std::vector<VmodulePattern> vmodule_levels_;
  int* const min_log_level_;
};

// '?' matches one character, '*' any run, and '/' and '\' match each other.
bool MatchVlogPattern(const StringPiece& string, const StringPiece& vlog_pattern);

}  // namespace cr_base
