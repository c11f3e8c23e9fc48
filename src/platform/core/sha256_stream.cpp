/*
 * Wraps an OpenSSL digest context whose first failure, from construction on, is kept in failed_
 * and turns later calls into no-ops.
 */
#include "platform/core/sha256_stream.h"

#include <openssl/evp.h>

namespace glimmer {

void Sha256Stream::ContextDeleter::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha256Stream::Sha256Stream() : context_(EVP_MD_CTX_new()) {
  failed_ = !context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1;
}

Sha256Stream::~Sha256Stream() = default;

bool Sha256Stream::Update(const void* bytes, std::size_t count) {
  if (failed_) return false;
  if (count > 0 && EVP_DigestUpdate(context_.get(), bytes, count) != 1) failed_ = true;
  return !failed_;
}

std::string Sha256Stream::FinishHex() {
  if (failed_) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Set before finalizing, so later Update and FinishHex calls are refused whether or not this one
  // succeeds.
  failed_ = true;  // a stream gives its digest once
  if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) return {};
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xAF becomes "af", and the 32-byte digest 64 characters.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace glimmer
