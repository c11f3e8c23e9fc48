/*
 * Builds three screens of the package download: the yes/no question, the progress panel and the
 * panel for the first package. The builders create the widgets and store pointers to them in the
 * managers and Localization, which can then change them, while button presses go back to
 * GameManager. Because the button callbacks hold GameManager by reference, it must outlive the
 * panels. On the progress panel a small component watches the bar's sprite each frame and keeps a
 * darkened copy behind it.
 */
#include "scene/download_panels.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "game/dismiss_dialog.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "packages/panel_default.h"
#include "packages/panel_download.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/ui/button.h"
#include "localization/localization.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scene/message_box.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {
const Color kInk = Color::FromBytes(74, 46, 24);
const Color kErrorRed = Color::FromBytes(196, 52, 40);

// The dimmed collage behind the bar shows the picture the bar fills. The dimmed copy is made
// once for each collage: drawn untinted, it costs every frame a plain copy instead of a tinted one.
class ShadowFollowsBar : public Component {
 public:
  // Factors for the first three colour bytes, also used directly as the plain colour when there is
  // no picture. The third is slightly higher, which gives the shadow a cool tone.
  static constexpr float kDim[3] = {0.3f, 0.3f, 0.34f};
  // Both pointers must be set before the first frame, since OnFrame uses them unchecked.
  Image* shadow = nullptr;
  Image* bar = nullptr;

 protected:
  void OnFrame() override {
    // Compares sprite pointers, so most frames end here. New pixels inside the same sprite are not
    // noticed; a different sprite object is. While the bar has had no sprite yet, both sides are
    // null and the colour set by the builder stays.
    if (bar->sprite == dimmedFrom_) return;
    dimmedFrom_ = bar->sprite;
    shadow->sprite = Dimmed(bar->sprite);
    // Without a picture the shadow is a plain dim rectangle.
    shadow->color = shadow->sprite ? Color::White() : Color{kDim[0], kDim[1], kDim[2], 1};
  }

 private:
  // Returns null when there is no sprite or no picture, which makes the caller fall back to the
  // plain rectangle. Otherwise it visits every pixel once, a cost paid only when the bar's sprite
  // changes.
  static std::shared_ptr<Sprite> Dimmed(const std::shared_ptr<Sprite>& bright) {
    if (!bright || !bright->picture) return nullptr;
    // Filled on the first call and then reused, so each pixel needs three lookups and no
    // floating-point work. A byte of 200 becomes 60 in the first two channels and 68 in the third.
    static const auto dimmedValues = [] {
      std::array<std::array<std::uint8_t, 256>, 3> values{};
      for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) values[c][v] = static_cast<std::uint8_t>(std::lround(v * kDim[c]));
      }
      return values;
    }();
    // Works on a copy because the bar goes on drawing the bright picture.
    auto picture = std::make_shared<Picture>(*bright->picture);
    const int channels = picture->BytesPerPixel();
    std::uint8_t* pixel = picture->MutableData();
    const std::size_t count = static_cast<std::size_t>(picture->Width()) * static_cast<std::size_t>(picture->Height());
    // Steps by the picture's own pixel size but writes only three bytes, so a fourth one, such as
    // alpha, keeps its value. Pixels must have at least three bytes.
    for (std::size_t i = 0; i < count; ++i, pixel += channels) {
      for (int c = 0; c < 3; ++c) pixel[c] = dimmedValues[c][pixel[c]];
    }
    picture->Apply();
    // Copying the sprite keeps its other settings; only the picture is replaced.
    auto dimmed = std::make_shared<Sprite>(*bright);
    dimmed->picture = std::move(picture);
    return dimmed;
  }

  // Holds shared ownership, not just an address: the old sprite cannot be freed and its address
  // reused by a new one, which would make the comparison in OnFrame miss the change.
  std::shared_ptr<Sprite> dimmedFrom_;
};

}  // namespace

SceneObject& BuildDownloadQuestion(SceneObject& canvas, GameManager& game, Localization& localization) {
  // Shown over the book: the shade keeps the book visible; the modal panel stops taps from reaching it.
  SceneObject& panel = kit::ModalPanel(canvas, "downloadDialog", false);
  kit::MakeImage(panel, "shade", "", {0, 0}, {2000, 3000}).color = {0, 0, 0, 0.45f};
  const MessageBox question = BuildMessageBox(panel, "downloadText");
  localization.downloadText = question.rightToLeftText;
  localization.downloadText1 = question.text;
  SceneObject& box = *question.box;
  // The two buttons are 160 wide and their positions 190 apart, which leaves a gap of 30 between
  // them.
  kit::MakeIconButton(box, "downloadYesButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/yes", {-95, -140},
                      {160, 70}, [&game] { game.DownloadYes(); });
  kit::MakeIconButton(box, "downloadNoButton", "Sprites/UI/buttonWide", "Sprites/UI/Buttons/no", {95, -140},
                      {160, 70}, [&game] { game.DownloadNo(); });
  return panel;
}

void BuildDownloadPanel(GameManager& game, PackageManager& packages, Localization& localization,
                        SceneObject& panelDownload) {
  kit::Backdrop(panelDownload, "background", "Sprites/UI/menuBackground");
  SceneObject& content = kit::SafeArea(panelDownload);

  // The collage brightens from left to right as the package arrives.
  SceneObject& plate = kit::Node(content, "downloadPlate", {0, 250}, {424, 264});
  packages.downloadPlate = &plate;
  // The frame is 24 larger than the collage in both directions, so a border of 12 shows on each
  // side.
  kit::MakeImage(plate, "frame", "Sprites/UI/collageFrame", {0, 0}, {424, 264});
  Image& dimmed = kit::MakeImage(plate, "collageShadow", "", {0, 0}, {400, 240});
  // The same colour ShadowFollowsBar uses without a picture, so the plate looks right before the
  // bar has its first sprite.
  dimmed.color = {ShadowFollowsBar::kDim[0], ShadowFollowsBar::kDim[1], ShadowFollowsBar::kDim[2], 1};
  // Same place and size as the shadow, so the filled part covers it exactly: at a fillAmount of
  // 0.25 the left 100 of 400 units are bright.
  Image& bar = kit::MakeImage(plate, "loadingBar", "", {0, 0}, {400, 240});
  bar.filled = true;
  bar.fillMethod = ImageFillMethod::Horizontal;
  bar.fillAmount = 0;
  packages.loadingBar = &bar;
  packages.dravensCollage = kit::LoadSprite("Sprites/UI/Collages/dravens");
  packages.bexonsCollage = kit::LoadSprite("Sprites/UI/Collages/bexons");
  packages.corvilsCollage = kit::LoadSprite("Sprites/UI/Collages/corvils");
  packages.ambrelsCollage = kit::LoadSprite("Sprites/UI/Collages/ambrels");
  ShadowFollowsBar& follow = plate.AddComponent<ShadowFollowsBar>();
  follow.shadow = &dimmed;
  follow.bar = &bar;

  SceneObject& lines = kit::Node(content, "statusBox", {0, -15}, {440, 200});
  kit::MakeImage(lines, "Sprites/UI/panel");
  packages.textIndicator = &kit::MakeLabel(lines, "textIndicator", "0", {0, 50}, {300, 70}, 52, kInk);
  packages.textLoading = &kit::MakeLabel(lines, "textLoading", "", {0, -10}, {400, 50}, 30, kInk);
  // Localization and PackageManager hold the same label, so text written by one replaces the
  // other's.
  localization.statusText = packages.textLoading;
  packages.errorText = &kit::MakeLabel(lines, "errorText", "", {0, -65}, {410, 60}, 18, kErrorRed);

  packages.playButton = &kit::MakeIconButton(content, "downloadPlayButton", "Sprites/UI/buttonWideGreen",
                                              "Sprites/UI/Buttons/play", {0, 250}, {260, 96}, [&game] { game.Play(); });
  // The button shares the plate's centre and would cover the collage, so it starts hidden.
  packages.playButton->Object().SetActive(false);

  packages.sGraphics = &kit::GuideCharacter(content, game.girlMaterial, {140, -330}, 0.5f);

  SceneObject& bottom = kit::Anchored(content, "bottomBar", {0.5f, 0}, {0, 70}, {460, 100});
  packages.backButton = &kit::MakeButton(bottom, "downloadBackButton", "Sprites/UI/Buttons/back", {-180, 0}, {80, 80},
                                         [&game] { game.BackFromDownload(); });
  game.panelDownloadBackButton = packages.backButton;

  panelDownload.AddComponent<PanelDownload>().pManager = &packages;
  panelDownload.AddComponent<DismissDialog>().gManager = &game;
}

// This panel shows a fixed collage and has no progress bar or error line; its only changing text
// is the title.
void BuildFirstPackagePanel(GameManager& game, PackageManager& packages, Localization& localization,
                            SceneObject& panelDownloadDefault) {
  kit::Backdrop(panelDownloadDefault, "background", "Sprites/UI/menuBackground");
  SceneObject& content = kit::SafeArea(panelDownloadDefault);
  SceneObject& box = kit::Node(content, "box", {0, 80}, {440, 460});
  kit::MakeImage(box, "Sprites/UI/dialog");
  kit::MakeImage(box, "frame", "Sprites/UI/collageFrame", {0, 50}, {360, 224});
  kit::MakeImage(box, "collage", "Sprites/UI/Collages/dravens", {0, 50}, {340, 204});
  PanelDefault& panel = panelDownloadDefault.AddComponent<PanelDefault>();
  panel.title = &kit::MakeLabel(box, "title", "", {0, -130}, {360, 70}, 40, kInk);
  // The title starts empty and can be reached through both PanelDefault and Localization.
  localization.statusText1 = panel.title;
  SceneObject& bottom = kit::Anchored(content, "bottomBar", {0.5f, 0}, {0, 70}, {460, 100});
  kit::MakeButton(bottom, "downloadDefaultBackButton", "Sprites/UI/Buttons/back", {-180, 0}, {80, 80},
                  [&game] { game.BackFromDownloadDefault(); });
  panelDownloadDefault.AddComponent<DismissDialog>().gManager = &game;
  (void)packages;
}

}  // namespace glimmer
