// WinINet stand-in: splitting a URL into its parts.
#pragma once

#include "win/kernel.h"
#include "win/types.h"

typedef WORD INTERNET_PORT;

typedef enum {
  INTERNET_SCHEME_UNKNOWN = -1,
  INTERNET_SCHEME_DEFAULT = 0,
  INTERNET_SCHEME_FTP = 1,
  INTERNET_SCHEME_HTTP = 3,
  INTERNET_SCHEME_HTTPS = 4,
} INTERNET_SCHEME;

#define INTERNET_INVALID_PORT_NUMBER 0
#define INTERNET_DEFAULT_FTP_PORT 21
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443

typedef struct _URL_COMPONENTSA {
  DWORD dwStructSize;
  LPSTR lpszScheme;
  DWORD dwSchemeLength;
  INTERNET_SCHEME nScheme;
  LPSTR lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  LPSTR lpszUserName;
  DWORD dwUserNameLength;
  LPSTR lpszPassword;
  DWORD dwPasswordLength;
  LPSTR lpszUrlPath;
  DWORD dwUrlPathLength;
  LPSTR lpszExtraInfo;
  DWORD dwExtraInfoLength;
} URL_COMPONENTSA;

// Splits "scheme://[user[:password]@]host[:port][/path][?extra]" (a length of 0 means up to the
// NUL). Fills nScheme, nPort (the scheme's default port when the URL names none) and the host
// name: copied into lpszHostName when the caller gives a buffer (dwHostNameLength its size,
// then the length copied), or pointed into the URL when the buffer is null and the length is
// not 0. The other parts are not filled. Flags are not supported. FALSE, with
// ERROR_INTERNET_UNRECOGNIZED_SCHEME, ERROR_INTERNET_INVALID_URL or ERROR_INSUFFICIENT_BUFFER.
BOOL InternetCrackUrlA(LPCSTR url, DWORD url_length, DWORD flags, URL_COMPONENTSA* components);

#define ERROR_INTERNET_INVALID_URL 12005L
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006L
