// The run-time binding of libcurl and OpenSSL.
#include "webclient/transport/curl_api.h"

#include "base/native_library_binding.h"

namespace {

// All or nothing: the table is returned only when every function was found and libcurl initialised
// itself; otherwise it is deleted and the result is null.
const CurlApi* LoadCurlApi() {
  auto* api = new CurlApi;
  cr_base::NativeLibraryBinding curl("libcurl.so.4");
  curl.Bind(&api->global_init, "curl_global_init");
  curl.Bind(&api->easy_init, "curl_easy_init");
  curl.Bind(&api->easy_cleanup, "curl_easy_cleanup");
  curl.Bind(&api->easy_setopt, "curl_easy_setopt");
  curl.Bind(&api->easy_perform, "curl_easy_perform");
  curl.Bind(&api->easy_getinfo, "curl_easy_getinfo");
  curl.Bind(&api->easy_strerror, "curl_easy_strerror");
  curl.Bind(&api->slist_append, "curl_slist_append");
  curl.Bind(&api->slist_free_all, "curl_slist_free_all");
  curl.Bind(&api->mime_init, "curl_mime_init");
  curl.Bind(&api->mime_free, "curl_mime_free");
  curl.Bind(&api->mime_addpart, "curl_mime_addpart");
  curl.Bind(&api->mime_name, "curl_mime_name");
  curl.Bind(&api->mime_filedata, "curl_mime_filedata");
  curl.Bind(&api->mime_type, "curl_mime_type");
  curl.Bind(&api->url, "curl_url");
  curl.Bind(&api->url_cleanup, "curl_url_cleanup");
  curl.Bind(&api->url_set, "curl_url_set");
  curl.Bind(&api->url_get, "curl_url_get");
  curl.Bind(&api->free, "curl_free");
  // libcurl has brought these in already.
  cr_base::NativeLibraryBinding crypto("libcrypto.so.3");
  crypto.Bind(&api->bio_new_mem_buf, "BIO_new_mem_buf");
  crypto.Bind(&api->bio_free, "BIO_free");
  crypto.Bind(&api->pem_x509_info_read_bio, "PEM_X509_INFO_read_bio");
  crypto.Bind(&api->x509_info_free, "X509_INFO_free");
  // OpenSSL's typed stack calls are inline wrappers without symbols of their own, so the generic
  // functions are bound.
  crypto.Bind(&api->stack_num, "OPENSSL_sk_num");
  crypto.Bind(&api->stack_value, "OPENSSL_sk_value");
  crypto.Bind(&api->stack_pop_free, "OPENSSL_sk_pop_free");
  crypto.Bind(&api->x509_store_add_cert, "X509_STORE_add_cert");
  crypto.Bind(&api->x509_store_add_crl, "X509_STORE_add_crl");
  // The SSL_CTX functions live in libssl, apart from the certificate store functions in libcrypto.
  cr_base::NativeLibraryBinding ssl("libssl.so.3");
  ssl.Bind(&api->ssl_ctx_get_cert_store, "SSL_CTX_get_cert_store");
  ssl.Bind(&api->ssl_ctx_set_keylog_callback, "SSL_CTX_set_keylog_callback");
  // The order matters: global_init is called through the table, so the completeness checks must
  // come first and cut the condition short when a pointer is missing.
  if (!curl.complete() || !crypto.complete() || !ssl.complete() ||
      api->global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
    delete api;
    return nullptr;
  }
  return api;
}

}  // namespace

const CurlApi* GetCurlApi() {
  // Loading runs once, on the first call, and callers arriving meanwhile wait for it. A null
  // result is kept as well, so a failed load is not tried again. The table is never freed and
  // stays valid until the process ends.
  static const CurlApi* api = LoadCurlApi();
  return api;
}
