/*
 * Fills and shows the sign-in, leaderboard and achievement panels that the scene has assigned. The
 * latest screen constructed is the one Current returns. AskSignIn stores the asker's callback
 * until AnswerSignIn or CloseScreens delivers the answer, so one question can be pending at a
 * time. Panels and labels may be null and are tested before use.
 */
#include "platform/services/game_services_screen.h"

#include <algorithm>
#include <ctime>

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {
bool Shown(const SceneObject* panel) { return panel && panel->ActiveInHierarchy(); }

// Divides milliseconds down to seconds and formats the local calendar day: 86400000 becomes 86400
// s, which is 1970-01-02 in UTC.
std::string DateOf(long long timeMs) {
  const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}
}  // namespace

GameServicesScreen::GameServicesScreen() { current_ = this; }

GameServicesScreen::~GameServicesScreen() {
  // A newer screen may already have taken over current_; destroying the older one must not clear
  // it.
  if (current_ == this) current_ = nullptr;
}

bool GameServicesScreen::Showing() const {
  return Shown(signInPanel) || Shown(leaderboardPanel) || Shown(achievementsPanel);
}

void GameServicesScreen::AskSignIn(std::function<void(bool)> answer) {
  // A question already open keeps its first asker waiting, and this one is told no.
  if (answer_) {
    if (answer) answer(false);
    return;
  }
  answer_ = std::move(answer);
  if (signInPanel) signInPanel->SetActive(true);
}

void GameServicesScreen::AnswerSignIn(bool accepted) {
  if (signInPanel) signInPanel->SetActive(false);
  // The callback is moved out and answer_ emptied before the call, so the callback may ask again
  // without being refused as a second question.
  auto answer = std::move(answer_);
  answer_ = {};
  if (answer) answer(accepted);
}

void GameServicesScreen::ShowLeaderboard(const std::vector<GameServicesStore::Score>& best) {
  // Goes over the rows, not the scores, so rows without a score are blanked and lose their old
  // text. With 3 scores and 10 rows, rows 4 to 10 become empty.
  for (std::size_t i = 0; i < scoreRows.size(); ++i) {
    if (!scoreRows[i]) continue;
    scoreRows[i]->text = i < best.size() ? std::to_string(i + 1) + ".   " + std::to_string(best[i].score) + "   " +
                                               DateOf(best[i].timeMs)
                                         : "";
  }
  if (leaderboardEmpty) leaderboardEmpty->Object().SetActive(best.empty());
  if (leaderboardPanel) leaderboardPanel->SetActive(true);
}

void GameServicesScreen::ShowAchievements(const std::vector<std::string>& ids,
                                          const std::vector<GameServicesStore::Achievement>& reported) {
  for (std::size_t k = 0; k < ids.size(); ++k) {
    // Matched by id, so the order of reported does not matter. An achievement without a record
    // shows 0% and stays locked.
    const auto found = std::find_if(reported.begin(), reported.end(),
                                    [&](const GameServicesStore::Achievement& a) { return a.id == ids[k]; });
    const bool completed = found != reported.end() && found->completed;
    // The cast cuts the fraction off, so 99.9 shows as 99% and not as a finished 100%.
    const int percent = found != reported.end() ? static_cast<int>(found->percent) : 0;
    if (k < achievementStates.size() && achievementStates[k]) {
      achievementStates[k]->text = completed ? "100%" : std::to_string(percent) + "%";
    }
    if (k < achievementMarks.size() && achievementMarks[k]) achievementMarks[k]->Object().SetActive(completed);
    if (k < achievementLocks.size() && achievementLocks[k]) achievementLocks[k]->Object().SetActive(!completed);
  }
  if (achievementsPanel) achievementsPanel->SetActive(true);
}

void GameServicesScreen::CloseScreens() {
  // Goes through AnswerSignIn instead of just hiding the panel: the asker gets its answer, and
  // answer_ is freed for the next question.
  if (Shown(signInPanel)) AnswerSignIn(false);
  if (leaderboardPanel) leaderboardPanel->SetActive(false);
  if (achievementsPanel) achievementsPanel->SetActive(false);
}

}  // namespace glimmer
