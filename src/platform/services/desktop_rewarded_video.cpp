/*
 * Loads and plays rewarded videos that are stored as numbered frames, a sound and a text
 * description in the packaged resources. Load turns the ad unit id into a folder and has Describe
 * check the pieces, keeping just the folder and frame count. Show runs Describe again, decodes the
 * frames and hands the content to the current RewardedVideoPlayer, whose callbacks become this
 * client's notifications. A successful Load allows one Show, because loaded_ is cleared once a
 * player has been found.
 */
#include "platform/services/desktop_rewarded_video.h"

#include <charconv>
#include <sstream>

#include "platform/assets/packaged_resources.h"
#include "platform/audio/audio_clips.h"
#include "platform/core/log.h"
#include "platform/graphics/picture.h"
#include "platform/services/rewarded_video_player.h"
#include "platform/services/url_opener.h"

namespace glimmer {

namespace {
constexpr int kMaxFrames = 120;

// Frames are numbered with two digits at least: frame00, frame01, ..., frame119.
std::string FramePath(const std::string& folder, int index) {
  const char* prefix = index >= 0 && index < 10 ? "/frame0" : "/frame";
  return folder + prefix + std::to_string(index);
}

// The whole text must be a number: "12" passes, while "12x" fails because parsing stops before the
// end. from_chars ignores the locale, so the decimal sign is always a point.
bool ReadNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end;
}
}  // namespace

DesktopRewardedVideo::DesktopRewardedVideo(std::string learnMoreAddress)
    : learnMoreAddress_(std::move(learnMoreAddress)) {}

// The id becomes part of a resource path, so it is limited to 64 letters, digits, '-' and '_'.
// "intro_1" gives "Video/intro_1", while "../x" is refused for its dots and slash.
std::optional<std::string> DesktopRewardedVideo::FolderOf(const std::string& adUnitId) {
  if (adUnitId.empty() || adUnitId.size() > 64) return std::nullopt;
  for (char c : adUnitId) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) return std::nullopt;
  }
  return "Video/" + adUnitId;
}

std::optional<RewardedVideoContent> DesktopRewardedVideo::Describe(const std::string& folder, int* frameCount,
                                                                    std::string* reason) {
  // Callers may pass a null reason, so the text is stored only when there is a place for it.
  auto fail = [reason](std::string why) -> std::optional<RewardedVideoContent> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  const auto description = PackagedResources::Instance().LoadText(folder + "/video");
  if (!description) return fail(folder + "/video is missing");
  RewardedVideoContent content;
  double frames = 0;
  std::istringstream lines(*description);
  std::string key;
  std::string value;
  while (lines >> key >> value) {
    double number = 0;
    // Written as !(number > 0) so that NaN, which from_chars can return, is refused along with
    // zero and negatives. The test comes before the key is looked at, so it holds for unknown keys
    // too.
    if (!ReadNumber(value, number) || !(number > 0)) return fail(folder + "/video: bad value for " + key);
    if (key == "frames") frames = number;
    else if (key == "fps") content.framesPerSecond = number;
    else if (key == "seconds") content.seconds = number;
    else if (key == "reward") content.reward = number;
  }
  // A missing "frames" line leaves 0 and fails here, as does 24.5. The range is tested first
  // because converting a double too large for int is undefined.
  if (frames < 1 || frames > kMaxFrames || frames != static_cast<int>(frames)) {
    return fail(folder + "/video: the frame count must be 1 to " + std::to_string(kMaxFrames));
  }
  for (int i = 0; i < static_cast<int>(frames); ++i) {
    if (!PackagedResources::Instance().Exists(FramePath(folder, i))) return fail(FramePath(folder, i) + " is missing");
  }
  content.sound = AudioClips::Load(folder + "/sound");
  if (!content.sound) return fail(folder + "/sound is missing or damaged");
  // Written only on success, so a failed call leaves the caller's count as it was.
  if (frameCount) *frameCount = static_cast<int>(frames);
  return content;
}

void DesktopRewardedVideo::Load(const std::string& adUnitId) {
  // Cleared first, so a failed load also takes away a video that an earlier call had made ready.
  loaded_ = false;
  const auto folder = FolderOf(adUnitId);
  if (!folder) {
    NotifyFailedToLoad("the ad unit id \"" + adUnitId + "\" names no video");
    return;
  }
  std::string reason;
  if (!Describe(*folder, &frameCount_, &reason)) {
    Log::Warning("rewarded video ", adUnitId, " cannot be loaded: ", reason);
    NotifyFailedToLoad(reason);
    return;
  }
  folder_ = *folder;
  loaded_ = true;
  NotifyLoaded();
}

void DesktopRewardedVideo::Show() {
  if (!loaded_) return;
  RewardedVideoPlayer* player = RewardedVideoPlayer::Current();
  // Returns before loaded_ is cleared, so the video can still be shown once a player exists.
  if (!player) {
    Log::Warning("no screen to play the rewarded video on");
    return;
  }
  std::string reason;
  // Load did not keep the content, so the description and sound are read again here, and the frame
  // count is refreshed with them.
  auto content = Describe(folder_, &frameCount_, &reason);
  // The video is used up by showing it, whatever follows.
  loaded_ = false;
  if (content) {
    for (int i = 0; i < frameCount_ && content; ++i) {
      auto frame = PackagedResources::Instance().LoadPicture(FramePath(folder_, i));
      if (!frame) {
        reason = FramePath(folder_, i) + " cannot be decoded";
        content.reset();
        break;
      }
      content->frames.push_back(std::move(frame));
    }
  }
  if (!content) {
    // Gone since it loaded: the ad closes without playing, as a broken ad does.
    Log::Warning("rewarded video cannot be played: ", reason);
    NotifyClosed();
    return;
  }
  // Copied now because content is moved into Play, while the reward callback may run later.
  const double reward = content->reward;
  for (int i = 0; i < frameCount_; ++i) PackagedResources::Instance().Release(FramePath(folder_, i));
  RewardedVideoPlayer::Callbacks callbacks;
  callbacks.rewardEarned = [this, reward] { NotifyRewarded(reward); };
  callbacks.closed = [this] { NotifyClosed(); };
  callbacks.learnMore = [this] {
    // Without an address nothing opens, so no leaving of the application is reported either.
    if (learnMoreAddress_.empty()) return;
    UrlOpener::Open(learnMoreAddress_);
    NotifyLeftApplication();
  };
  player->Play(std::move(*content), std::move(callbacks));
}

}  // namespace glimmer
