#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/game_services_store.h"

namespace glimmer {

class Image;
class TextLabel;

// The desktop game-services client's own screens, drawn in the game's scene: the sign-in
// question, the leaderboard and the achievement list. The scene builds the objects and hands
// them over; the client fills and shows them.
class GameServicesScreen : public Component {
 public:
  SceneObject* signInPanel = nullptr;
  SceneObject* leaderboardPanel = nullptr;
  // One label per row, best score first.
  std::vector<TextLabel*> scoreRows;
  TextLabel* leaderboardEmpty = nullptr;
  SceneObject* achievementsPanel = nullptr;
  // Row k is achievement k: its title, its state label and its mark (shown once completed).
  std::vector<TextLabel*> achievementStates;
  std::vector<Image*> achievementMarks;
  std::vector<Image*> achievementLocks;

  GameServicesScreen();
  ~GameServicesScreen() override;

  static GameServicesScreen* Current() { return current_; }
  // True while one of the three is open.
  bool Showing() const;

  void AskSignIn(std::function<void(bool accepted)> answer);
  // The sign-in question's buttons.
  void AnswerSignIn(bool accepted);
  void ShowLeaderboard(const std::vector<GameServicesStore::Score>& best);
  // `ids[k]` is achievement k + 1; `reported` what the store holds.
  void ShowAchievements(const std::vector<std::string>& ids,
                        const std::vector<GameServicesStore::Achievement>& reported);
  // Closes whichever is open (the close buttons and the back key); a sign-in question closed
  // so counts as declined.
  void CloseScreens();

 private:
  static inline GameServicesScreen* current_ = nullptr;
  std::function<void(bool)> answer_;
};

}  // namespace glimmer
