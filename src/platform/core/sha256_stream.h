#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct evp_md_ctx_st;

namespace glimmer {

// SHA-256 over bytes fed in pieces, so a large file is hashed as it is read or as it arrives
// without holding it whole.
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  // False once any step has failed; the digest is then empty.
  bool Update(const void* bytes, std::size_t count);
  // The digest in lower-case hex; empty after a failure. Ends the stream.
  std::string FinishHex();

 private:
  struct ContextDeleter {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, ContextDeleter> context_;
  bool failed_ = false;
};

}  // namespace glimmer
