// Payload decryption over Crypto++'s AES, Base64 and hexadecimal decoders.
#include "webclient/signing/payload_crypto.h"

#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/modes.h>

#include <exception>

#include "webclient/log/interface_log.h"
#include "webclient/settings/client_settings.h"

namespace {

// Decodes and decrypts text in one Crypto++ pipeline: decoder, cipher filter, then a local string.
// DecryptLogged runs each pipeline and turns its exceptions into a log line and false. The
// caller's string is written only after success. The CBC path takes its key from the client
// settings, the ECB path from its caller.
constexpr size_t kKeySize = 16;

// Runs the decryption; on an exception logs it under the function's name and gives false.
template <typename Decrypt>
bool DecryptLogged(const char* name, Decrypt decrypt) {
  try {
    decrypt();
    return true;
  } catch (const std::exception& failure) {
    WEBCLIENT_LOG_ERROR("%s Failed with exception: %s", name, failure.what());
  } catch (...) {
    WEBCLIENT_LOG_ERROR("%s Failed with unknown exception.", name);
  }
  return false;
}

const CryptoPP::byte* Bytes(const std::string& text) {
  return reinterpret_cast<const CryptoPP::byte*>(text.data());
}

}  // namespace

bool AESDecryptString(const std::string& base64_text, std::string* plain) {
  std::string decrypted;
  const bool ok = DecryptLogged("AESDecryptString", [&] {
    const std::string key = GetClientSettings().payload_key;
    // The key's bytes are also the IV, so it must be exactly one block.
    if (key.size() != kKeySize) throw CryptoPP::InvalidKeyLength("AES/CBC", key.size());
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption aes(Bytes(key), kKeySize, Bytes(key));
    // The constructor pumps the whole text, so errors surface here. NO_PADDING leaves the padding
    // bytes in the result, and a decoded length that is not a multiple of 16 throws.
    CryptoPP::StringSource source(
        base64_text, true,
        new CryptoPP::Base64Decoder(new CryptoPP::StreamTransformationFilter(
            aes, new CryptoPP::StringSink(decrypted),
            CryptoPP::StreamTransformationFilter::NO_PADDING)));
  });
  if (ok) *plain = decrypted;
  return ok;
}

// The cut at the first NUL removes zero padding: "s3cret" and ten NULs come back as "s3cret".
// Without a NUL, find gives npos and the whole text is kept.
bool AESECBDecryptString(const std::string& hex_text, const std::string& key, std::string* plain) {
  std::string decrypted;
  const bool ok = DecryptLogged("AESECBDecryptString", [&] {
    // The cipher reads 16 bytes from the key's start, so a shorter key must be refused; bytes past
    // the 16th are ignored.
    if (key.size() < kKeySize) throw CryptoPP::InvalidKeyLength("AES/ECB", key.size());
    CryptoPP::ECB_Mode<CryptoPP::AES>::Decryption aes(Bytes(key), kKeySize);
    CryptoPP::StringSource source(hex_text, true,
                                  new CryptoPP::HexDecoder(new CryptoPP::StreamTransformationFilter(
                                      aes, new CryptoPP::StringSink(decrypted),
                                      CryptoPP::StreamTransformationFilter::NO_PADDING)));
  });
  if (!ok) return false;
  *plain = decrypted.substr(0, decrypted.find('\0'));
  return true;
}

bool DecryptResponseText(const std::string& base64_text, std::string* plain) {
  std::string decrypted;
  if (!AESDecryptString(base64_text, &decrypted)) return false;
  *plain = decrypted;
  return true;
}
