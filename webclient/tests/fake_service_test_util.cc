// FakeService: a small HTTP/1.1 server over OpenSSL for the client's tests.
#include "fake_service_test_util.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "base/command_line.h"

namespace {

// Runs a scripted HTTP/1.1 server on a loopback port so tests can see what a client really sends.
// A background thread accepts one connection at a time, performs the TLS handshake if the mode
// asks for it, records the request, then answers it through the current handler. The handler and
// the recorded requests are shared with the test thread under one lock. Certificates are made once
// per process under two separate authorities, one that tests can trust and one that is not handed
// out. Small owners free the OpenSSL objects, and a scoped helper sets the process command line.
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct SslDeleter {
  void operator()(SSL* ssl) const { SSL_free(ssl); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("fake service: ") + what);
}

void AddExtension(X509* cert, X509V3_CTX* context, int nid, const char* value) {
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
  Require(extension != nullptr, "extension");
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for `key`, signed by the issuer (itself when null), valid one day either side.
Cert MakeCert(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
              long serial) {
  Cert cert(X509_new());
  // The field counts from zero, so 2 means X.509 version 3, which extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -86400);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  // A self-signed certificate takes its own name as issuer, so the subject must be filled in
  // before this.
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer ? issuer : cert.get(), cert.get(), nullptr, nullptr, 0);
  // Hashes the public key set above. The authority identifier of a leaf is read from this
  // extension of its issuer, so the CA needs it as well.
  AddExtension(cert.get(), &context, NID_subject_key_identifier, "hash");
  if (issuer == nullptr) {
    AddExtension(cert.get(), &context, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), &context, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), &context, NID_authority_key_identifier, "keyid");
    AddExtension(cert.get(), &context, NID_basic_constraints, "CA:FALSE");
    AddExtension(cert.get(), &context, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), &context, NID_ext_key_usage, "serverAuth");
    // Clients check the host they connect to against this list, so both spellings of the loopback
    // host are named.
    AddExtension(cert.get(), &context, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  }
  // Signing comes last because the signature covers the fields and extensions set before.
  Require(X509_sign(cert.get(), issuer_key, EVP_sha256()) > 0, "sign");
  return cert;
}

struct TestPki {
  std::string ca_pem;
  SSL_CTX* server_context = nullptr;
  SSL_CTX* untrusted_context = nullptr;  // chains to a CA that is never handed out
};

// The context takes its own references to the leaf and its key, so the local owners may free
// theirs on return. The CA is not put into the context: a client has to know it already, through
// ca_pem.
SSL_CTX* MakeServerContext(const char* ca_name, std::string* ca_pem) {
  Key ca_key(EVP_EC_gen("P-256"));
  Key leaf_key(EVP_EC_gen("P-256"));
  Require(ca_key && leaf_key, "key");
  Cert ca = MakeCert(ca_key.get(), ca_name, nullptr, ca_key.get(), 1);
  Cert leaf = MakeCert(leaf_key.get(), "localhost", ca.get(), ca_key.get(), 2);
  std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), ca.get());
  char* data = nullptr;
  // data points into the BIO's own buffer, so the text is copied out while bio is alive.
  long length = BIO_get_mem_data(bio.get(), &data);
  ca_pem->assign(data, length);
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  Require(context != nullptr, "context");
  Require(SSL_CTX_use_certificate(context, leaf.get()) == 1, "certificate");
  Require(SSL_CTX_use_PrivateKey(context, leaf_key.get()) == 1, "private key");
  return context;
}

const TestPki& Pki() {
  // Built on first use and never freed, so the contexts stay valid for service threads until the
  // process ends. Initialization of a local static is thread-safe.
  static const TestPki* pki = [] {
    auto* made = new TestPki;
    made->server_context = MakeServerContext("skinshot test CA", &made->ca_pem);
    std::string unused;
    made->untrusted_context = MakeServerContext("skinshot untrusted CA", &unused);
    return made;
  }();
  return *pki;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Reads and writes over the plain socket or the TLS session.
class Connection {
 public:
  // Borrows both handles and closes neither. A null ssl selects the plain socket.
  Connection(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  long Read(char* buffer, size_t size) {
    return ssl_ ? SSL_read(ssl_, buffer, static_cast<int>(size)) : ::read(fd_, buffer, size);
  }
  bool Write(const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      // A send may take only part of the data, hence the loop. MSG_NOSIGNAL covers the plain
      // socket; TLS writes rely on SIGPIPE being ignored in the service's constructor.
      long n = ssl_ ? SSL_write(ssl_, data.data() + sent, static_cast<int>(data.size() - sent))
                    : ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  SSL* ssl_;
};

// Reads one request; false when the peer went away first.
bool ReadRequest(Connection* connection, RecordedRequest* request) {
  std::string data;
  char buffer[16384];
  size_t header_end;
  // A read may stop anywhere, so data is collected until the blank line that ends the headers; by
  // then it may hold the start of the body.
  while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
    long n = connection->Read(buffer, sizeof(buffer));
    if (n <= 0) return false;
    data.append(buffer, n);
  }
  const std::string head = data.substr(0, header_end);
  size_t line_end = head.find("\r\n");
  const std::string request_line = head.substr(0, line_end);
  size_t space1 = request_line.find(' ');
  size_t space2 = request_line.find(' ', space1 + 1);
  request->method = request_line.substr(0, space1);
  request->target = request_line.substr(space1 + 1, space2 - space1 - 1);
  // line_end marks the CRLF that closes the previous line. For "GET / HTTP/1.1\r\nHost: a" it is
  // 14, so the next line starts at 16; finding no further CRLF makes it npos, which takes the rest
  // as the last line and ends the loop.
  while (line_end != std::string::npos && line_end < head.size()) {
    size_t start = line_end + 2;
    line_end = head.find("\r\n", start);
    std::string line =
        head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t value_start = line.find_first_not_of(' ', colon + 1);
    request->headers.emplace_back(line.substr(0, colon), value_start == std::string::npos
                                                             ? std::string()
                                                             : line.substr(value_start));
  }
  // A missing Content-Length reads as empty text and becomes 0, so no further body is awaited.
  size_t length = std::strtoul(request->Header("Content-Length").c_str(), nullptr, 10);
  request->body = data.substr(header_end + 4);
  while (request->body.size() < length) {
    long n = connection->Read(buffer, sizeof(buffer));
    if (n <= 0) return false;
    request->body.append(buffer, n);
  }
  return true;
}

}  // namespace

// Returns the first match. An absent header and an empty one both give an empty string; found
// tells them apart.
std::string RecordedRequest::Header(const std::string& name, bool* found) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) {
      if (found) *found = true;
      return value;
    }
  }
  if (found) *found = false;
  return std::string();
}

bool RecordedRequest::HasHeader(const std::string& name) const {
  bool found = false;
  Header(name, &found);
  return found;
}

std::vector<std::string> RecordedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : headers) names.push_back(header.first);
  return names;
}

FakeService::FakeService(Mode mode) : mode_(mode) {
  // OpenSSL writes alerts to clients that already left.
  signal(SIGPIPE, SIG_IGN);
  if (mode_ != Mode::kPlainHttp) Pki();
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Require(listen_fd_ >= 0, "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Require(bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0, "bind");
  Require(listen(listen_fd_, 16) == 0, "listen");
  socklen_t size = sizeof(address);
  // The port was left at 0 for the system to choose, so the real one is read back here.
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // A handler has to exist before the thread starts, since calling an empty std::function throws.
  AnswerAll(200, "{}");
  thread_ = std::thread([this] { Serve(); });
}

FakeService::~FakeService() {
  // Order matters: the flag is set first so that the accept woken by shutdown ends the loop, and
  // the socket is closed only after the join, when the thread no longer uses it.
  stopping_ = true;
  shutdown(listen_fd_, SHUT_RDWR);
  thread_.join();
  close(listen_fd_);
}

std::string FakeService::HostPort(const std::string& host) const {
  return host + ":" + std::to_string(port_);
}

std::string FakeService::Origin(const std::string& host) const {
  return (mode_ == Mode::kPlainHttp ? "http://" : "https://") + HostPort(host);
}

void FakeService::SetHandler(Handler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  handler_ = std::move(handler);
}

void FakeService::AnswerAll(int status, const std::string& body) {
  SetHandler([status, body](const RecordedRequest&) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = body;
    return answer;
  });
}

std::vector<RecordedRequest> FakeService::requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

size_t FakeService::request_count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_.size();
}

// done runs with the lock held, so it must look only at the vector it is given; calling requests()
// or request_count() from it would lock the same mutex twice. False means the deadline passed
// first.
bool FakeService::WaitFor(
    const std::function<bool(const std::vector<RecordedRequest>&)>& done) const {
  std::unique_lock<std::mutex> hold(lock_);
  return arrived_.wait_for(hold, kTestDeadline, [&] { return done(requests_); });
}

const std::string& FakeService::CaPem() { return Pki().ca_pem; }

void FakeService::Serve() {
  while (!stopping_) {
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_) break;
      continue;
    }
    // Only a client that went away leaves the service waiting this long.
    timeval timeout{60, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ServeConnection(fd);
    close(fd);
  }
}

void FakeService::ServeConnection(int fd) {
  std::unique_ptr<SSL, SslDeleter> ssl;
  if (mode_ != Mode::kPlainHttp) {
    ssl.reset(SSL_new(mode_ == Mode::kHttps ? Pki().server_context : Pki().untrusted_context));
    SSL_set_fd(ssl.get(), fd);
    // A client that refuses the certificate ends here.
    if (SSL_accept(ssl.get()) != 1) {
      // OpenSSL's error queue belongs to the thread; a leftover entry could be mistaken for an
      // error of the next connection. A refused handshake is not recorded as a request.
      ERR_clear_error();
      return;
    }
  }
  Connection connection(fd, ssl.get());
  RecordedRequest request;
  if (!ReadRequest(&connection, &request)) return;
  Handler handler;
  {
    // Recording comes before answering, so a client holding its answer can count on its request
    // being listed. The handler is copied and then called without the lock, which lets it use the
    // service's own methods and lets others read during a delay.
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(request);
    handler = handler_;
  }
  arrived_.notify_all();
  ScriptedAnswer answer = handler(request);
  if (answer.delay_ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(answer.delay_ms));
  }
  // filler_bytes, when set, replaces the body, and the announced length follows it.
  const size_t length = answer.filler_bytes > 0 ? answer.filler_bytes : answer.body.size();
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\n";
  head += "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n";
  for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  if (!connection.Write(head)) return;
  if (answer.trickle_ms <= 0 && answer.filler_bytes == 0) {
    connection.Write(answer.body);
  } else {
    constexpr size_t kPiece = 16384;
    const std::string filler(kPiece, 'x');
    // For 40000 bytes the pieces are 16384, 16384 and 7232. Checking stopping_ lets the destructor
    // end a long transfer early.
    for (size_t sent = 0; sent < length && !stopping_; sent += kPiece) {
      const size_t piece = std::min(kPiece, length - sent);
      if (!connection.Write(answer.filler_bytes > 0 ? filler.substr(0, piece)
                                                    : answer.body.substr(sent, piece))) {
        break;
      }
      if (answer.trickle_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(answer.trickle_ms));
      }
    }
  }
  // Sends the TLS closing alert before Serve closes the socket, so the client sees an orderly end
  // rather than a cut.
  if (ssl) SSL_shutdown(ssl.get());
}

void TrustTestCa(ClientSettings* settings) { settings->root_certs_pem = FakeService::CaPem(); }

ScopedCommandLine::ScopedCommandLine(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"skinshot"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  cr_base::CommandLine::Reset();
  cr_base::CommandLine::Init(static_cast<int>(argv.size()), argv.data());
}

// Leaves the process with a reset command line rather than the one in force before, so two of
// these must not overlap.
ScopedCommandLine::~ScopedCommandLine() { cr_base::CommandLine::Reset(); }
