// Decryption of the encrypted payloads some endpoints answer with.
#pragma once

#include <string>

// Base64 text, AES-128-CBC under the payload key (also the IV), padding bytes kept. False, with
// one error line in the client log and `plain` untouched, when it does not decrypt.
bool AESDecryptString(const std::string& base64_text, std::string* plain);
// Hexadecimal text, AES-128-ECB under the first 16 bytes of `key`, cut at the first NUL.
bool AESECBDecryptString(const std::string& hex_text, const std::string& key, std::string* plain);
// AESDecryptString into `plain` only when it succeeds.
bool DecryptResponseText(const std::string& base64_text, std::string* plain);
