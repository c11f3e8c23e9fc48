// A downloaded content bundle: opened from a file, every picture and text read out of it.
#include "fuzz_support.h"
#include "platform/assets/content_bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmer::fuzz::QuietLog();
  const auto file = glimmer::fuzz::ScratchFolder() / "bundle";
  glimmer::fuzz::WriteFile(file, glimmer::fuzz::Text(data, size));
  std::string error;
  auto bundle = glimmer::ContentBundle::Open(file, &error);
  if (!bundle) return 0;
  for (const std::string& name : bundle->AssetNames()) {
    bundle->LoadPicture(name, glimmer::Picture::SizeLimit{496, 912});
    bundle->LoadText(name);
    bundle->ReadPictureBytes(name);
  }
  bundle->Unload(true);
  return 0;
}
