// VlogInfo: per-file verbosity from the "v" and "vmodule" switches.
#include "base/vlog.h"

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"

namespace cr_base {

namespace {

// The file name without folders, extension and a final "-inl".
StringPiece GetModule(const StringPiece& file) {
  StringPiece module(file);
  const size_t last_slash_pos = module.find_last_of("\\/");
  if (last_slash_pos != StringPiece::npos) module = module.substr(last_slash_pos + 1);
  module = module.substr(0, module.rfind('.'));
  const StringPiece kInlSuffix("-inl");
  if (module.size() >= kInlSuffix.size() &&
      module.substr(module.size() - kInlSuffix.size()) == kInlSuffix) {
    module = module.substr(0, module.size() - kInlSuffix.size());
  }
  return module;
}

}  // namespace

VlogInfo::VmodulePattern::VmodulePattern(const std::string& pattern)
    : pattern(pattern),
      match_target(pattern.find_first_of("\\/") != std::string::npos ? MATCH_FILE : MATCH_MODULE) {}

VlogInfo::VlogInfo(const std::string& v_switch, const std::string& vmodule_switch,
                   int* min_log_level)
    : min_log_level_(min_log_level) {
  int vlog_level = 0;
  if (!v_switch.empty() && StringToInt(v_switch, &vlog_level)) SetMaxVlogLevel(vlog_level);

  StringPairs kv_pairs;
  SplitStringIntoKeyValuePairs(vmodule_switch, '=', ',', &kv_pairs);
  for (const auto& kv : kv_pairs) {
    VmodulePattern pattern(kv.first);
    // A level that does not parse completely keeps what the parser made of it.
    StringToInt(kv.second, &pattern.vlog_level);
    vmodule_levels_.push_back(pattern);
  }
}

void VlogInfo::SetMaxVlogLevel(int level) { *min_log_level_ = -level; }

int VlogInfo::GetMaxVlogLevel() const { return -*min_log_level_; }

int VlogInfo::GetVlogLevel(const StringPiece& file) const {
  if (!vmodule_levels_.empty()) {
    const StringPiece module(GetModule(file));
    for (const VmodulePattern& it : vmodule_levels_) {
      const StringPiece target(it.match_target == VmodulePattern::MATCH_FILE ? file : module);
      if (MatchVlogPattern(target, it.pattern)) return it.vlog_level;
    }
  }
  return GetMaxVlogLevel();
}

bool MatchVlogPattern(const StringPiece& string, const StringPiece& vlog_pattern) {
  StringPiece p(vlog_pattern);
  StringPiece s(string);
  // Match character by character up to the next star.
  while (!p.empty() && !s.empty() && p[0] != '*') {
    switch (p[0]) {
      case '?':
        break;
      case '/':
      case '\\':
        if (s[0] != '/' && s[0] != '\\') return false;
        break;
      default:
        if (p[0] != s[0]) return false;
        break;
    }
    p = p.substr(1);
    s = s.substr(1);
  }
  if (p.empty()) return s.empty();
  while (!p.empty() && p[0] == '*') p = p.substr(1);
  if (p.empty()) return true;
  // The rest of the pattern must match some suffix of the text.
  for (; !s.empty(); s = s.substr(1)) {
    if (MatchVlogPattern(s, p)) return true;
  }
  return false;
}

}  // namespace cr_base
