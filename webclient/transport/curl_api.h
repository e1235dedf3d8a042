// libcurl, and the OpenSSL calls of the TLS context callback, loaded on the first exchange:
// the renderer constructs the client at start-up but never sends, so it starts without them.
#pragma once

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_mime_init) mime_init;
  decltype(&curl_mime_free) mime_free;
  decltype(&curl_mime_addpart) mime_addpart;
  decltype(&curl_mime_name) mime_name;
  decltype(&curl_mime_filedata) mime_filedata;
  decltype(&curl_mime_type) mime_type;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_free) free;

  decltype(&BIO_new_mem_buf) bio_new_mem_buf;
  decltype(&BIO_free) bio_free;
  decltype(&PEM_X509_INFO_read_bio) pem_x509_info_read_bio;
  decltype(&X509_INFO_free) x509_info_free;
  decltype(&OPENSSL_sk_num) stack_num;
  decltype(&OPENSSL_sk_value) stack_value;
  decltype(&OPENSSL_sk_pop_free) stack_pop_free;
  decltype(&X509_STORE_add_cert) x509_store_add_cert;
  decltype(&X509_STORE_add_crl) x509_store_add_crl;
  decltype(&SSL_CTX_get_cert_store) ssl_ctx_get_cert_store;
  decltype(&SSL_CTX_set_keylog_callback) ssl_ctx_set_keylog_callback;
};

// Loads the libraries once, and initialises libcurl for the process (curl_global_init with
// CURL_GLOBAL_ALL); null when they cannot be loaded.
const CurlApi* GetCurlApi();
