// Payload decryption: CBC texts made by an independent AES, the FIPS ECB vector, and failures.
#include "webclient/signing/payload_crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>

#include "base/base64.h"
#include "fake_service_test_util.h"
#include "webclient/signing/split_wide_string.h"

namespace {

constexpr char kPayloadKey[] = "K3y0fSixteenByte";

// AES-128-CBC by OpenSSL, key and IV both `key`, no padding added.
std::string EncryptCbc(const std::string& plain, const std::string& key) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                          EVP_CIPHER_CTX_free);
  const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
  EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, bytes, bytes);
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  std::string out(plain.size() + 16, '\0');
  int length = 0, tail = 0;
  auto* target = reinterpret_cast<unsigned char*>(out.data());
  EVP_EncryptUpdate(context.get(), target, &length,
                    reinterpret_cast<const unsigned char*>(plain.data()),
                    static_cast<int>(plain.size()));
  EVP_EncryptFinal_ex(context.get(), target + length, &tail);
  out.resize(length + tail);
  std::string base64;
  cr_base::Base64Encode(out, &base64);
  return base64;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

class PayloadCryptoTest : public testing::Test {
 protected:
  ScopedClientSettings key_{[](ClientSettings* s) { s->payload_key = kPayloadKey; }};
};

TEST_F(PayloadCryptoTest, CbcDecryptKeepsEveryByteIncludingPadding) {
  const std::string plains[] = {
      "sixteen byte txt",
      std::string("{\"a\":1}") + std::string(9, '\x09'),
      std::string(48, 'q'),
      std::string("nul\0inside and more text, two blocks", 32),
  };
  for (const std::string& plain : plains) {
    std::string out = "old";
    EXPECT_TRUE(AESDecryptString(EncryptCbc(plain, kPayloadKey), &out));
    EXPECT_EQ(plain, out);
    std::string response;
    EXPECT_TRUE(DecryptResponseText(EncryptCbc(plain, kPayloadKey), &response));
    EXPECT_EQ(plain, response);
  }
}

TEST_F(PayloadCryptoTest, FailuresLeaveTheOutputAlone) {
  std::string out = "old";
  std::string short_text;
  cr_base::Base64Encode("seventeen bytes!!", &short_text);
  EXPECT_FALSE(AESDecryptString(short_text, &out));
  EXPECT_FALSE(DecryptResponseText(short_text, &out));
  EXPECT_EQ("old", out);
  ScopedClientSettings short_key([](ClientSettings* s) { s->payload_key = "short"; });
  EXPECT_FALSE(AESDecryptString(EncryptCbc("sixteen byte txt", kPayloadKey), &out));
  EXPECT_EQ("old", out);
}

TEST_F(PayloadCryptoTest, EcbDecryptMatchesTheStandardVectorAndCutsAtNul) {
  struct Case {
    std::string key;
    std::string hex;
    std::string plain;
  } cases[] = {
      // SP 800-38A F.1.2, first block.
      {FromHex("2b7e151628aed2a6abf7158809cf4f3c"), "3ad77bb40d7a3660a89ecaf32466ef97",
       FromHex("6bc1bee22e409f96e93d7e117393172a")},
      // FIPS-197 C.1: the plain text starts with a zero byte, so nothing is left.
      {FromHex("000102030405060708090a0b0c0d0e0f") + "extra", "69c4e0d86a7b0430d8cdb78070b4c55a",
       ""},
  };
  for (const Case& c : cases) {
    std::string out = "old";
    EXPECT_TRUE(AESECBDecryptString(c.hex, c.key, &out));
    EXPECT_EQ(c.plain, out);
  }
  std::string out = "old";
  EXPECT_FALSE(AESECBDecryptString("3ad77bb40d7a3660a89ecaf32466ef", FromHex("2b7e1516"), &out));
  EXPECT_FALSE(AESECBDecryptString("3ad77bb4", FromHex("2b7e151628aed2a6abf7158809cf4f3c"), &out));
  EXPECT_EQ("old", out);
}

TEST(SplitWideStringTest, KeepsEmptyPieces) {
  struct Case {
    std::wstring text;
    std::vector<std::wstring> pieces;
  } cases[] = {
      {L"a;b;c", {L"a", L"b", L"c"}},
      {L"a;", {L"a", L""}},
      {L";a", {L"", L"a"}},
      {L"", {}},
      {std::wstring(L"a;b\0;c", 6), {L"a", L"b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pieces, SplitWideString(c.text, L';'));
}

}  // namespace
