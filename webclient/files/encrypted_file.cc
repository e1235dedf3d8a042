// Encrypted files over Crypto++'s default encryptor and decryptor with MAC.
#include "webclient/files/encrypted_file.h"

#include <cryptopp/default.h>
#include <cryptopp/filters.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <fstream>
#include <sstream>

#include "base/rand_util.h"
#include "webclient/files/data_folder.h"
#include "webclient/files/native_path.h"
#include "webclient/settings/client_settings.h"

namespace {

// Encrypts and decrypts whole files in memory under the pass phrase of the client settings, and
// puts each result in place through a temporary file and a rename. Writing runs from Encrypt to
// ReplaceFile, reading from ReadWholeFile to Decrypt, and each step passes failure on as false.
// The named-text functions work inside the data folder and convert line ends, while the
// file-to-file functions take full paths and keep the bytes as they are. The pass phrase is
// fetched anew for each call, so a file decrypts only while the settings still hold the one it was
// written under.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd() {
    if (fd_ >= 0) close(fd_);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports an error.
  bool Close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor does not close the same number again, which
    // another thread may have been given by then.
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  // Only a read error counts: an empty file sets the fail bit of `content`, not the bad bit of
  // `in`, and so succeeds with "".
  if (in.bad()) return false;
  *bytes = content.str();
  return true;
}

// Writes beside the destination under a fresh name, then renames it into place.
bool ReplaceFile(const std::string& destination, const std::string& bytes) {
  const std::string temporary = destination + "." + std::to_string(cr_base::RandUint64()) + ".tmp";
  // O_EXCL refuses a name that already exists, so no other writer's temporary file is ever opened
  // here.
  ScopedFd fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.get() < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    // One write may take fewer bytes than asked: if 4096 of 10000 go out, the next turn starts at
    // offset 4096 with 5904 left.
    const ssize_t n = write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // The order matters: the bytes are flushed to disk and the descriptor closed before the rename
  // makes them visible, and the first failing step stops the rest, leaving the destination
  // untouched.
  const bool ok = written == bytes.size() && fsync(fd.get()) == 0 && fd.Close() &&
                  rename(temporary.c_str(), destination.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

bool Encrypt(const std::string& plain, std::string* cipher) {
  try {
    const std::string passphrase = GetClientSettings().file_passphrase;
    // The `true` pumps the whole text through within the constructor, so `cipher` is complete on
    // the next line. Each Crypto++ filter owns the one attached to it, hence the bare `new`.
    CryptoPP::StringSource source(plain, true,
                                  new CryptoPP::DefaultEncryptorWithMAC(
                                      passphrase.c_str(), new CryptoPP::StringSink(*cipher)));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The last `true` makes a failed check throw, which becomes false here. `plain` may already hold
// some output by then, so callers use it only after true.
bool Decrypt(const std::string& cipher, std::string* plain) {
  try {
    const std::string passphrase = GetClientSettings().file_passphrase;
    CryptoPP::StringSource source(cipher, true,
                                  new CryptoPP::DefaultDecryptorWithMAC(
                                      passphrase.c_str(), new CryptoPP::StringSink(*plain), true));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool EncryptInto(const std::string& plain, const std::string& destination) {
  std::string cipher;
  return Encrypt(plain, &cipher) && ReplaceFile(destination, cipher);
}

// The file's path in the data folder; empty when there is no data folder.
std::string DataFilePath(const std::wstring& name) {
  const std::wstring folder = GetClientDataFolder();
  if (folder.empty()) return std::string();
  return NativePathFromWide(folder + L"\\" + name);
}

// "a\nb" becomes "a\r\nb". A text that already has "\r\n" is stored as "\r\r\n", from which
// FromCrLf drops one "\r" and so returns the original.
std::string ToCrLf(const std::string& text) {
  std::string converted;
  converted.reserve(text.size());
  for (char c : text) {
    if (c == '\n') converted.push_back('\r');
    converted.push_back(c);
  }
  return converted;
}

// What a text-mode read gives: CR LF as LF, and nothing from a byte 0x1A on.
std::string FromCrLf(const std::string& text) {
  std::string converted;
  converted.reserve(text.size());
  for (size_t i = 0; i < text.size() && text[i] != '\x1a'; ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    converted.push_back(text[i]);
  }
  return converted;
}

}  // namespace

bool EncryptFileWithPassphrase(const std::wstring& source, const std::wstring& destination) {
  std::string plain;
  return ReadWholeFile(NativePathFromWide(source), &plain) &&
         EncryptInto(plain, NativePathFromWide(destination));
}

bool DecryptFileWithPassphrase(const std::wstring& source, const std::wstring& destination) {
  std::string cipher, plain;
  return ReadWholeFile(NativePathFromWide(source), &cipher) && Decrypt(cipher, &plain) &&
         ReplaceFile(NativePathFromWide(destination), plain);
}

void WriteEncryptedFile(const std::string& text, const std::wstring& name) {
  const std::string path = DataFilePath(name);
  // The plain text never touches the disk.
  if (!path.empty()) EncryptInto(ToCrLf(text), path);
}

void ReadEncryptedFile(const std::wstring& name, std::string* text) {
  const std::string path = DataFilePath(name);
  std::string cipher;
  if (path.empty() || !ReadWholeFile(path, &cipher)) return;
  std::string plain;
  *text = Decrypt(cipher, &plain) ? FromCrLf(plain) : std::string();
}
