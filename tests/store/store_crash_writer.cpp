// Writes generation after generation of the same keys into a preference store, one Save per
// generation, until it is killed. Prints each generation once its Save has returned.
//   store_crash_writer <directory> <key count>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <directory> <key count>\n", argv[0]);
    return 2;
  }
  glimmer::Log::SetThreshold(glimmer::LogLevel::Warning);
  auto store = glimmer::PreferenceStore::Open(argv[1]);
  if (!store->HasDatabase()) return 3;
  const int keys = std::atoi(argv[2]);
  int generation = store->GetInt("key0");
  while (true) {
    ++generation;
    // Mix both kinds of value, so both columns are written in every transaction.
    for (int k = 0; k < keys; ++k) {
      const std::string key = "key" + std::to_string(k);
      if (k % 4 == 3) {
        store->SetString(key, std::to_string(generation));
      } else {
        store->SetInt(key, generation);
      }
    }
    if (!store->Save()) return 4;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%d\n", generation);
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(length)) != length) return 5;
  }
}
