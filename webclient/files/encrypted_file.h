// Texts kept in the data folder, encrypted under the pass phrase and guarded by a MAC
// (AES-CBC, SHA-256 key derivation of 2500 rounds with an 8-byte salt, HMAC-SHA256).
#pragma once

#include <string>

// Stores the text, each line feed as CR LF, in the file `name` of the data folder. The file is
// written under a name of its own and renamed into place, so a failed write keeps the old file
// and two writers never mix. With no data folder nothing is written.
void WriteEncryptedFile(const std::string& text, const std::wstring& name);
// The text back, each CR LF as a line feed and ending at a byte 0x1A. A missing file (or no
// data folder) leaves `text` alone; a file that does not decrypt or whose MAC fails gives "".
void ReadEncryptedFile(const std::wstring& name, std::string* text);

// File to file; the destination is replaced whole or left as it was.
bool EncryptFileWithPassphrase(const std::wstring& source, const std::wstring& destination);
// False on a wrong pass phrase, a MAC mismatch, a damaged file or a file error.
bool DecryptFileWithPassphrase(const std::wstring& source, const std::wstring& destination);
