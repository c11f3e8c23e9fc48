// Progress counts and the ten award bands.
#include <array>
#include <climits>

#include "book/fill_book_page.h"
#include "game/coin_gain_text.h"
#include "game/game_manager.h"
#include "game/stored_counters.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {
// Counts finished levels from the stored found masks and turns the total into one of ten tiers.
// CalculateSolvedLevels recounts the package named by LevelSolvedCountForPackage, adds the counts
// saved for the other packages and hands the sum to SetAchievementType. That pays a tier's coins
// once and publishes the tier in the store and in FillBookPage::ACHI.
struct AwardBand {
  int from;
  int coins;
};
// Tier t (1 to 10) starts at kBands[t - 1].from completed levels.
constexpr std::array<AwardBand, 10> kBands = {{
    {10, 10}, {30, 20}, {70, 40}, {140, 70}, {240, 100},
    {440, 200}, {840, 400}, {1440, 600}, {2240, 800}, {3240, 1000},
}};

// The last band reached wins, so kBands must stay in ascending order: 75 passes 10, 30 and 70 and
// gives tier 3; a total below 10 gives 0.
int TierOf(int totalImages) {
  int tier = 0;
  for (std::size_t i = 0; i < kBands.size(); ++i) {
    if (totalImages >= kBands[i].from) tier = static_cast<int>(i) + 1;
  }
  return tier;
}
}  // namespace

void GameManager::CalculateSolvedLevels() {
  PreferenceStore& store = PreferenceStore::Instance();
  const std::string& p = LevelSolvedCountForPackage;
  totalSolved = 0;
  totalSolvedImages = 0;
  for (int i = 0; i < LEVELS_COUNT; ++i) {
    const int count = FindStepsFinished(store.GetInt(PackageNames::FoundMaskKey(p, i)));
    totalSolved += count;
    if (count == 5) totalSolvedImages += 1;
  }
  // Saved before the loop adds the other packages, because this key must hold this package's count
  // alone.
  store.SetInt(PackageNames::SolvedCountKey(p), totalSolvedImages);
  store.Save();
  for (const std::string& other : PackageManager::packages) {
    if (other == p) continue;
    const int solved = StoredCounters::Clamped(store.GetInt(PackageNames::SolvedCountKey(other)), 0, LEVELS_COUNT);
    totalSolvedImages = StoredCounters::SaturatingAdd(totalSolvedImages, solved, 0, INT_MAX);
  }
  SetAchievementType(totalSolvedImages);
}

void GameManager::SetAchievementType(int totalImages) {
  PreferenceStore& store = PreferenceStore::Instance();
  const int tier = TierOf(totalImages);
  if (tier > 0) {
    const std::string key = "AWARD" + std::to_string(tier);
    // One key per tier marks it as paid: a total of 75 pays 40 coins under AWARD3, and later
    // recounts in that tier pay nothing.
    if (store.GetInt(key) == 0) {
      const int paid = kBands[tier - 1].coins;
      coins = StoredCounters::SaturatingAdd(coins, paid, 0, StoredCounters::kMaxCoins);
      if (achiAwardText) achiAwardText->text = CoinGainText(paid);
      store.SetInt(key, 1);
      // The coins go into the same flush as the award's key: a program ended in between
      // would otherwise keep the key and lose the coins for good.
      store.SetInt("Coins", coins);
      UpdateUIValues();
      if (achiAward) achiAward->SetActive(true);
    }
  }
  store.SetInt("ACHI", tier);
  store.Save();
  FillBookPage::ACHI = tier;
}

}  // namespace glimmer
