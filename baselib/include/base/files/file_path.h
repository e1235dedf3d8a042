// FilePath: a file-system path value taken apart and built by text rules alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/strings/string_piece.h"

class Pickle;
class PickleIterator;

namespace cr_base {

// Both '/' and '\' separate components here (markup writes '\'); '/' is the one written.
// A path is absolute when it starts with '/', with two separators, or with a drive letter,
// a colon and a separator.
class FilePath {
 public:
  typedef std::wstring StringType;
  typedef StringType::value_type CharType;

  static const CharType kSeparators[];
  static const size_t kSeparatorsLength;
  static const CharType kCurrentDirectory[];
  static const CharType kParentDirectory[];
  static const CharType kExtensionSeparator;

  FilePath() = default;
  explicit FilePath(const StringType& path) : path_(path) {}

  static FilePath FromUTF8Unsafe(const std::string& utf8);
  static FilePath FromWString(const std::wstring& wide);

  bool operator==(const FilePath& that) const;
  bool operator!=(const FilePath& that) const { return !(*this == that); }
  // Orders paths for use as map keys.
  bool operator<(const FilePath& that) const { return path_ < that.path_; }

  const StringType& value() const { return path_; }
  bool empty() const { return path_.empty(); }

  StringType DisplayName() const { return path_; }
  std::string AsUTF8Unsafe() const;
  // The text when every character is ASCII, else an empty string.
  std::string MaybeAsASCII() const;

  static bool IsSeparator(CharType character);

  FilePath DirName() const;
  FilePath BaseName() const;
  // The extension of the last component, dot included ("a.tar.gz" gives ".tar.gz").
  StringType Extension() const;
  FilePath RemoveExtension() const;
  FilePath InsertBeforeExtension(const StringType& suffix) const;
  FilePath InsertBeforeExtensionASCII(const StringPiece& suffix) const;
  FilePath AddExtension(const StringType& extension) const;
  FilePath ReplaceExtension(const StringType& extension) const;
  bool MatchesExtension(const StringType& extension) const;

  // Precondition: `component` is not absolute.
  FilePath Append(const StringType& component) const;
  FilePath Append(const FilePath& component) const;
  FilePath AppendASCII(const StringPiece& component) const;

  bool IsAbsolute() const;
  FilePath StripTrailingSeparators() const;
  // The components from the root down: "/a/b" gives "/", "a", "b".
  void GetComponents(std::vector<StringType>* components) const;
  bool ReferencesParent() const;
  bool IsParent(const FilePath& child) const;
  // As IsParent; also appends the child's remaining components to `path` when given.
  bool AppendRelativePath(const FilePath& child, FilePath* path) const;
  // Turns every '\' into '/'.
  FilePath NormalizePathSeparators() const;

  // The text as one UTF-16 string of the pickle.
  bool WriteToPickle(Pickle* pickle) const;
  bool ReadFromPickle(PickleIterator* iter);

  // -1, 0 or 1 comparing the texts after upper-casing each character.
  static int CompareIgnoreCase(const StringType& string1, const StringType& string2);
  static bool CompareEqualIgnoreCase(const StringType& string1, const StringType& string2) {
    return CompareIgnoreCase(string1, string2) == 0;
  }

 private:
  void StripTrailingSeparatorsInternal();

  StringType path_;
};

}  // namespace cr_base
