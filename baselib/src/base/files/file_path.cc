// FilePath: path text rules for components, extensions and appending.
#include "base/files/file_path.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <iterator>

#include "base/pickle.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace cr_base {

// Keeps a path as one wide string and works on its text alone, without looking it up on disk. Both
// kinds of slash separate components, and a leading drive letter is honoured. DirName and BaseName
// split off the last component; GetComponents repeats them until DirName stops changing the path,
// and the parent and relative-path tests compare the lists it makes. The extension methods share
// one search for the dot. Much of the index arithmetic relies on FindDriveLetter's npos wrapping
// round, so that npos + 1 is 0.
typedef FilePath::StringType StringType;

// The forward slash must stay first: Append and NormalizePathSeparators write kSeparators[0].
const FilePath::CharType FilePath::kSeparators[] = L"/\\";
// Counts the closing null too, so it is 3, and FindLastSeparator passes one less.
const size_t FilePath::kSeparatorsLength = std::size(FilePath::kSeparators);
const FilePath::CharType FilePath::kCurrentDirectory[] = L".";
const FilePath::CharType FilePath::kParentDirectory[] = L"..";
const FilePath::CharType FilePath::kExtensionSeparator = L'.';

namespace {

const char* const kCommonDoubleExtensionSuffixes[] = {"gz", "z", "bz2"};

// The position of the drive letter's colon, or npos.
StringType::size_type FindDriveLetter(const StringType& path) {
  if (path.length() >= 2 && path[1] == L':' &&
      ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'))) {
    return 1;
  }
  return StringType::npos;
}

bool EqualDriveLetterCaseInsensitive(const StringType& a, const StringType& b) {
  size_t a_letter_pos = FindDriveLetter(a);
  size_t b_letter_pos = FindDriveLetter(b);
  // Without a drive letter on both sides, the whole texts must match; a/b and a\b differ, since
  // separators are not unified.
  if (a_letter_pos == StringType::npos || b_letter_pos == StringType::npos) return a == b;
  StringType a_letter(a.substr(0, a_letter_pos + 1));
  StringType b_letter(b.substr(0, b_letter_pos + 1));
  if (!StartsWith(a_letter, b_letter, false)) return false;
  return a.substr(a_letter_pos + 1) == b.substr(b_letter_pos + 1);
}

size_t FindLastSeparator(const StringType& path) {
  return path.find_last_of(FilePath::kSeparators, StringType::npos,
                           FilePath::kSeparatorsLength - 1);
}

bool IsPathAbsolute(const StringType& path) {
  StringType::size_type letter = FindDriveLetter(path);
  if (letter != StringType::npos) {
    return path.length() > letter + 1 && FilePath::IsSeparator(path[letter + 1]);
  }
  if (!path.empty() && path[0] == L'/') return true;
  // A single leading backslash does not count, but two separators, as in \\server, do.
  return path.length() > 1 && FilePath::IsSeparator(path[0]) && FilePath::IsSeparator(path[1]);
}

bool AreAllSeparators(const StringType& input) {
  return std::all_of(input.begin(), input.end(), FilePath::IsSeparator);
}

// The position of the dot that starts the extension of `path`, or npos.
StringType::size_type ExtensionSeparatorPosition(const StringType& path) {
  if (path == FilePath::kCurrentDirectory || path == FilePath::kParentDirectory) {
    return StringType::npos;
  }
  const StringType::size_type last_dot = path.rfind(FilePath::kExtensionSeparator);
  // A leading dot counts, so .profile is all extension. Returning here also keeps last_dot - 1
  // below from wrapping.
  if (last_dot == StringType::npos || last_dot == 0) return last_dot;
  const StringType extension(path, last_dot + 1);
  for (const char* suffix : kCommonDoubleExtensionSuffixes) {
    if (!LowerCaseEqualsASCII(extension, suffix)) continue;
    const StringType::size_type penultimate_dot =
        path.rfind(FilePath::kExtensionSeparator, last_dot - 1);
    // Needed because RemoveExtension passes a whole path. In dir.x/a.gz the dots are at 3 and 7,
    // close enough for a double extension, but the separator at 5 lies between them, so 7 is
    // returned.
    const StringType::size_type last_separator = FindLastSeparator(path);
    if (penultimate_dot != StringType::npos &&
        (last_separator == StringType::npos || penultimate_dot > last_separator) &&
        last_dot - penultimate_dot <= 5 && last_dot - penultimate_dot > 1) {
      // The part between the dots has one to four characters: a.tar.gz has dots at 1 and 5 and
      // gives 1, while a..gz gives the last dot.
      return penultimate_dot;
    }
  }
  return last_dot;
}

bool IsEmptyOrSpecialCase(const StringType& path) {
  return path.empty() || path == FilePath::kCurrentDirectory || path == FilePath::kParentDirectory;
}

// Upper-cases one character by the Unicode rules, like the system's upper-casing.
wchar_t ToUpper(wchar_t c) {
  // Made once, on first use, and kept for the life of the process; if it cannot be made, just a to
  // z are changed.
  static const locale_t unicode_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (unicode_locale == nullptr) return (c >= L'a' && c <= L'z') ? c - 32 : c;
  return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), unicode_locale));
}

}  // namespace

FilePath FilePath::FromUTF8Unsafe(const std::string& utf8) { return FilePath(UTF8ToWide(utf8)); }

FilePath FilePath::FromWString(const std::wstring& wide) { return FilePath(wide); }

bool FilePath::operator==(const FilePath& that) const {
  return EqualDriveLetterCaseInsensitive(path_, that.path_);
}

std::string FilePath::AsUTF8Unsafe() const { return WideToUTF8(path_); }

std::string FilePath::MaybeAsASCII() const {
  // An empty result stands for a non-ASCII path as well as for an empty one.
  return IsStringASCII(path_) ? WideToASCII(path_) : std::string();
}

bool FilePath::IsSeparator(CharType character) { return character == L'/' || character == L'\\'; }

FilePath FilePath::DirName() const {
  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();
  // With no drive letter, `letter` is npos and letter + 1 wraps to 0.
  const StringType::size_type letter = FindDriveLetter(new_path.path_);
  const StringType::size_type last_separator = FindLastSeparator(new_path.path_);
  if (last_separator == StringType::npos) {
    // No separator: nothing is left but a drive letter, so C:a gives C: and a gives the empty text
    // that becomes a dot below.
    new_path.path_.resize(letter + 1);
  } else if (last_separator == letter + 1) {
    new_path.path_.resize(letter + 2);
  } else if (last_separator == letter + 2 && IsSeparator(new_path.path_[letter + 1])) {
    // Keeps both leading separators: //server gives //, not /.
    new_path.path_.resize(letter + 3);
  } else if (last_separator != 0) {
    new_path.path_.resize(last_separator);
  }
  // Cutting a//b at its last separator leaves a/, which still needs stripping.
  new_path.StripTrailingSeparatorsInternal();
  // A dot is its own DirName, as / is; GetComponents and CreateDirectory stop when DirName returns
  // the path unchanged.
  if (new_path.path_.empty()) new_path.path_ = kCurrentDirectory;
  return new_path;
}

FilePath FilePath::BaseName() const {
  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();
  const StringType::size_type letter = FindDriveLetter(new_path.path_);
  if (letter != StringType::npos) new_path.path_.erase(0, letter + 1);
  const StringType::size_type last_separator = FindLastSeparator(new_path.path_);
  // A path of separators alone keeps them, so the base name of / is /.
  if (last_separator != StringType::npos && last_separator < new_path.path_.length() - 1) {
    new_path.path_.erase(0, last_separator + 1);
  }
  return new_path;
}

StringType FilePath::Extension() const {
  const FilePath base(BaseName());
  const StringType::size_type dot = ExtensionSeparatorPosition(base.path_);
  if (dot == StringType::npos) return StringType();
  return base.path_.substr(dot);
}

FilePath FilePath::RemoveExtension() const {
  // Tests the last component first; in a.b/c it has no extension, and searching the whole path
  // would cut at the folder's dot.
  if (Extension().empty()) return *this;
  const StringType::size_type dot = ExtensionSeparatorPosition(path_);
  if (dot == StringType::npos) return *this;
  return FilePath(path_.substr(0, dot));
}

FilePath FilePath::InsertBeforeExtension(const StringType& suffix) const {
  if (suffix.empty()) return *this;
  // An empty path is the failure value here, in AddExtension and in ReplaceExtension.
  if (IsEmptyOrSpecialCase(BaseName().value())) return FilePath();
  // With the suffix _1, a.tar.gz becomes a_1.tar.gz.
  StringType result = RemoveExtension().value();
  result.append(suffix);
  result.append(Extension());
  return FilePath(result);
}

FilePath FilePath::InsertBeforeExtensionASCII(const StringPiece& suffix) const {
  return InsertBeforeExtension(ASCIIToWide(suffix));
}

FilePath FilePath::AddExtension(const StringType& extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value())) return FilePath();
  if (extension.empty() || extension == StringType(1, kExtensionSeparator)) return *this;
  StringType str = path_;
  // One dot joins the two: a with txt, a. with txt, and a with .txt give a.txt.
  if (extension[0] != kExtensionSeparator && str.back() != kExtensionSeparator) {
    str.push_back(kExtensionSeparator);
  }
  str.append(extension);
  return FilePath(str);
}

FilePath FilePath::ReplaceExtension(const StringType& extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value())) return FilePath();
  const FilePath no_ext = RemoveExtension();
  if (extension.empty() || extension == StringType(1, kExtensionSeparator)) return no_ext;
  StringType str = no_ext.value();
  if (extension[0] != kExtensionSeparator) str.push_back(kExtensionSeparator);
  str.append(extension);
  return FilePath(str);
}

bool FilePath::MatchesExtension(const StringType& extension) const {
  const StringType current_extension = Extension();
  // Extension() includes the dot, so the argument must too: txt does not match a.txt, and an empty
  // argument matches a name without an extension.
  return current_extension.length() == extension.length() &&
         CompareEqualIgnoreCase(extension, current_extension);
}

FilePath FilePath::Append(const StringType& component) const {
  // Leaves out the dot, so that . with a gives a, not ./a.
  if (path_ == kCurrentDirectory) return FilePath(component);
  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();
  // A drive letter alone ("C:") takes the component without a separator.
  if (!component.empty() && !new_path.path_.empty() && !IsSeparator(new_path.path_.back()) &&
      FindDriveLetter(new_path.path_) + 1 != new_path.path_.length()) {
    new_path.path_.push_back(kSeparators[0]);
  }
  new_path.path_.append(component);
  return new_path;
}

FilePath FilePath::Append(const FilePath& component) const { return Append(component.value()); }

FilePath FilePath::AppendASCII(const StringPiece& component) const {
  return Append(ASCIIToWide(component));
}

bool FilePath::IsAbsolute() const { return IsPathAbsolute(path_); }

FilePath FilePath::StripTrailingSeparators() const {
  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();
  return new_path;
}

void FilePath::GetComponents(std::vector<StringType>* components) const {
  components->clear();
  if (path_.empty()) return;
  std::vector<StringType> ret_val;
  FilePath current = *this;
  for (FilePath dir = current.DirName(); current != dir; dir = current.DirName()) {
    const FilePath base = current.BaseName();
    if (!AreAllSeparators(base.value())) ret_val.push_back(base.value());
    current = dir;
  }
  const FilePath root = current.BaseName();
  // A relative path ends its walk at a dot, which is dropped: a/b gives a, b, while /a/b gives /,
  // a, b.
  if (!root.value().empty() && root.value() != kCurrentDirectory) ret_val.push_back(root.value());
  const FilePath dir = current.DirName();
  const StringType::size_type letter = FindDriveLetter(dir.value());
  // BaseName cut the drive letter off, so it is added last and comes first after the reversal:
  // C:\a gives C:, \, a.
  if (letter != StringType::npos) ret_val.push_back(dir.value().substr(0, letter + 1));
  components->assign(ret_val.rbegin(), ret_val.rend());
}

bool FilePath::ReferencesParent() const {
  std::vector<StringType> components;
  GetComponents(&components);
  // Compares whole components, so a name such as ..a does not count.
  return std::find(components.begin(), components.end(), StringType(kParentDirectory)) !=
         components.end();
}

bool FilePath::IsParent(const FilePath& child) const { return AppendRelativePath(child, nullptr); }

bool FilePath::AppendRelativePath(const FilePath& child, FilePath* path) const {
  std::vector<StringType> parent_components;
  std::vector<StringType> child_components;
  GetComponents(&parent_components);
  child.GetComponents(&child_components);
  // A path is not its own parent, and a parent without components, such as an empty path or a dot,
  // contains nothing.
  if (parent_components.empty() || parent_components.size() >= child_components.size()) {
    return false;
  }
  auto parent_comp = parent_components.begin();
  auto child_comp = child_components.begin();
  // Drive letters never differ by case; the rest of a path may.
  if (FindDriveLetter(*parent_comp) != StringType::npos &&
      FindDriveLetter(*child_comp) != StringType::npos) {
    if (!StartsWith(*parent_comp, *child_comp, false)) return false;
    ++parent_comp;
    ++child_comp;
  }
  for (; parent_comp != parent_components.end(); ++parent_comp, ++child_comp) {
    if (*parent_comp != *child_comp) return false;
  }
  if (path != nullptr) {
    // Appends what the parent lacks to the text already in *path: parent /a, child /a/b/c and
    // *path t give t/b/c. The false returns come earlier and leave *path alone.
    for (; child_comp != child_components.end(); ++child_comp) *path = path->Append(*child_comp);
  }
  return true;
}

FilePath FilePath::NormalizePathSeparators() const {
  StringType copy = path_;
  std::replace(copy.begin(), copy.end(), L'\\', kSeparators[0]);
  return FilePath(copy);
}

bool FilePath::WriteToPickle(Pickle* pickle) const { return pickle->WriteWString(path_); }

bool FilePath::ReadFromPickle(PickleIterator* iter) { return iter->ReadWString(&path_); }

int FilePath::CompareIgnoreCase(const StringType& string1, const StringType& string2) {
  const size_t common = std::min(string1.length(), string2.length());
  for (size_t i = 0; i < common; ++i) {
    const wchar_t c1 = ToUpper(string1[i]);
    const wchar_t c2 = ToUpper(string2[i]);
    if (c1 < c2) return -1;
    if (c1 > c2) return 1;
  }
  // With an equal start the shorter text sorts first: ab comes before ABC.
  if (string1.length() == string2.length()) return 0;
  return string1.length() < string2.length() ? -1 : 1;
}

void FilePath::StripTrailingSeparatorsInternal() {
  // With no drive letter, start is 1: one leading separator always stays.
  const StringType::size_type start = FindDriveLetter(path_) + 2;
  // Remembers whether a third separator was cut. /// loses its third, then its second too, ending
  // as /, while // stays whole.
  StringType::size_type last_stripped = StringType::npos;
  for (StringType::size_type pos = path_.length(); pos > start && IsSeparator(path_[pos - 1]);
       --pos) {
    // Keep exactly two leading separators ("//server"), but not three.
    if (pos != start + 1 || last_stripped == start + 2 || !IsSeparator(path_[start - 1])) {
      path_.resize(pos - 1);
      last_stripped = pos;
    }
  }
}

}  // namespace cr_base
