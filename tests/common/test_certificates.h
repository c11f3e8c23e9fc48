#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace glimmer::testing {

// A certificate authority of the test's own and a server certificate it signed for 127.0.0.1,
// made with the openssl command in a folder of the test.
struct TestCertificates {
  std::filesystem::path caFile;
  std::filesystem::path certificateFile;
  std::filesystem::path keyFile;

  // False when the openssl command failed.
  static bool Make(const std::filesystem::path& folder, TestCertificates& out) {
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string();
    const std::string script =
        "cd '" + dir + "' && "
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem "
        "-days 2 -subj /CN=GlimmerdownTestCA >/dev/null 2>&1 && "
        "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr "
        "-subj /CN=127.0.0.1 >/dev/null 2>&1 && "
        "printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > server.ext && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
        "-extfile server.ext >/dev/null 2>&1";
    if (std::system(script.c_str()) != 0) return false;
    out.caFile = folder / "ca.pem";
    out.certificateFile = folder / "server.pem";
    out.keyFile = folder / "server.key";
    return true;
  }
};

}  // namespace glimmer::testing
