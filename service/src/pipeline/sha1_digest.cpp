/*
 * Computes a SHA-1 digest piece by piece and returns it as hex text. The streaming function asks a
 * callback to refill one reused buffer and hashes just the bytes reported, until the callback
 * reports none. The file version supplies a callback that keeps its own offset for `pread`.
 */
#include "pipeline/sha1_digest.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

#include <openssl/evp.h>

namespace tessarel::pipeline {
namespace {

// Lets the smart pointer release the OpenSSL context on every return, early failures included.
struct DigestContextFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

RomExtractorError digest_failure() { return RomExtractorError::io("SHA-1 digest failed"); }

// Call this directly after the failed system call, before another call can overwrite errno.
RomExtractorError last_os_error() {
  return RomExtractorError::from(std::error_code(errno, std::system_category()));
}

std::string lower_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // The high half comes first, so 0x3A becomes "3a".
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

}  // namespace

Result<std::string> sha1_hex_streaming(const ReadSome& read_some) {
  DigestContext ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1) return fail(digest_failure());
  std::vector<std::uint8_t> buffer(kDigestReadSize);
  for (;;) {
    auto n = read_some(buffer);
    if (!n) return fail(std::move(n.error()));
    if (*n == 0) break;
    if (EVP_DigestUpdate(ctx.get(), buffer.data(), *n) != 1) return fail(digest_failure());
  }
  // Sized for the largest digest OpenSSL supports; SHA-1 fills 20 bytes, and `length` cuts off the
  // rest.
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) return fail(digest_failure());
  return lower_hex(std::span(digest).first(length));
}

Result<std::string> sha1_hex_of_file(int fd) {
  off_t at = 0;
  return sha1_hex_streaming([fd, &at](std::span<std::uint8_t> buffer) -> Result<std::size_t> {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
    if (n < 0) return fail(last_os_error());
    at += n;
    return static_cast<std::size_t>(n);
  });
}

}  // namespace tessarel::pipeline
