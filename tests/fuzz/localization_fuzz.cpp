// The localized text tables: the input, cut at NUL bytes, becomes the language table, the
// question texts, the package titles and the level texts of the language named by its first
// byte; the real scene's Localization then shows that language (right to left included).
#include <memory>

#include "common/generated_game.h"
#include "fuzz_support.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "platform/assets/packaged_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto* game = [] {
    glimmer::fuzz::UseGeneratedResources();
    auto* made = new glimmer::testing::GeneratedGame(0);  // one scene for every input, never torn down
    glimmer::fuzz::RemoveAtExit(made->dataDir);
    return made;
  }();
  glimmer::fuzz::QuietLog();
  if (size == 0) return 0;
  const int language = data[0] % 36;
  const auto root = glimmer::fuzz::ScratchFolder() / "resources";
  std::string_view rest = glimmer::fuzz::Text(data + 1, size - 1);
  const std::string tables[] = {"Localization/Language/languages", "Localization/Language/questions",
                                "Localization/Language/gamename",
                                "Localization/Hints/" + glimmer::FlagsValues::SelectedLanguageToCountryCode(language)};
  for (const std::string& table : tables) {
    const auto [text, after] = glimmer::fuzz::SplitOnce(rest, '\0');
    glimmer::fuzz::WriteFile(root / (table + ".txt"), text);
    rest = after;
  }
  glimmer::PackagedResources& resources = glimmer::PackagedResources::Instance();
  const std::filesystem::path previous = resources.Root();
  resources.SetRoot(root);
  game->controllers.localization->UpdateUI(language);
  resources.UnloadUnusedAssets();
  resources.SetRoot(previous);
  return 0;
}
