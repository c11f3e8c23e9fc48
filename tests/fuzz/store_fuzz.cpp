// The preference store opened on whatever file lies where the store belongs, then written and
// reopened: whatever it held, the game must start and its saves must last.
#include "fuzz_support.h"
#include "platform/store/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmer::fuzz::QuietLog();
  const auto folder = glimmer::fuzz::ScratchFolder() / "store";
  std::filesystem::remove_all(folder);
  glimmer::fuzz::WriteFile(folder / glimmer::PreferenceStore::kFileName, glimmer::fuzz::Text(data, size));
  {
    auto store = glimmer::PreferenceStore::Open(folder);
    store->SetInt("Coins", 77);
    const bool saved = store->Save();
    store.reset();
    if (saved && glimmer::PreferenceStore::Open(folder)->GetInt("Coins") != 77) __builtin_trap();
  }
  return 0;
}
