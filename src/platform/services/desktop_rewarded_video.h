#pragma once

#include <optional>
#include <string>

#include "platform/services/rewarded_video_client.h"

namespace glimmer {

struct RewardedVideoContent;

// The desktop's rewarded videos: short animations with a sound track in the packaged
// resources, one folder per ad unit ("Video/<ad unit id>/": "video.txt", "frame00" ...,
// "sound"), played full screen by the scene's RewardedVideoPlayer. Loading checks that every
// piece is there; a missing or damaged piece fails the load.
class DesktopRewardedVideo : public RewardedVideoClient {
 public:
  // `learnMoreAddress` is the page the video's link opens; empty: the link does nothing.
  explicit DesktopRewardedVideo(std::string learnMoreAddress = "");

  void Load(const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;

  // The resource folder of an ad unit, or nullopt when the id could name something else.
  static std::optional<std::string> FolderOf(const std::string& adUnitId);
  // Reads the description and the sound of the video in `folder`; the frames are counted,
  // not decoded. Nullopt with the reason when a piece is missing or damaged.
  static std::optional<RewardedVideoContent> Describe(const std::string& folder, int* frameCount,
                                                       std::string* reason);

 private:
  std::string learnMoreAddress_;
  std::string folder_;
  int frameCount_ = 0;
  bool loaded_ = false;
};

}  // namespace glimmer
