#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"

namespace glimmer {

class PicturePrefetch;

class SceneObject;
class RectTransform;
class Image;
class PictureElement;
class TextLabel;
class Button;
class Camera;
class AudioSource;
class ParticleSystem;
struct Material;
struct Sprite;
class PackageManager;
class SoundManager;
class MenuThumbs;
class CharacterAnim;
class AdMobManager;
class FirebaseManager;
class GameServicesManager;
class PinchZoom;
class DynamicLinkSubscription;

// The game's central controller: settings and counters, the level being played, the panels.
// Its definition is split by topic over game_manager*.cpp.
class GameManager : public Component {
 public:
  static inline bool HAS_HINTS = false;

  PackageManager* pManager = nullptr;
  SceneObject* welcomeScreen = nullptr;
  SceneObject* bookIntro = nullptr;
  SceneObject* downloadDialog = nullptr;
  SceneObject* loadMask = nullptr;
  SceneObject* panelRateBox = nullptr;
  SceneObject* panelRateBoxStart = nullptr;
  PictureElement* diffImage = nullptr;

  static inline std::string coordinates;
  static inline GameManager* instance = nullptr;

  float originalWidth = 480;
  float originalHeight = 800;
  float widthRatio = 0;
  float heightRatio = 0;
  SceneObject* magicEffectOrg = nullptr;
  SceneObject* magicEffectDiff = nullptr;
  CharacterAnim* cController = nullptr;
  ParticleSystem* psOrg = nullptr;
  ParticleSystem* psDiff = nullptr;
  std::array<float, 5> magicPosX{};
  std::array<float, 5> magicPosY{};
  AudioSource* sfxAudio = nullptr;
  AudioSource* backgroundMusic = nullptr;
  Image* star1 = nullptr;
  Image* star2 = nullptr;
  Image* star3 = nullptr;
  TextLabel* helpCountText = nullptr;
  TextLabel* currentLevelText = nullptr;
  TextLabel* coinsStart = nullptr;
  TextLabel* coinsInfo = nullptr;
  TextLabel* coinsShop = nullptr;
  TextLabel* coinsGame = nullptr;
  TextLabel* coinsLevels = nullptr;
  TextLabel* coinsFlags = nullptr;
  SceneObject* panelMain = nullptr;
  SceneObject* panelGame = nullptr;
  SceneObject* panelStartOver = nullptr;
  SceneObject* panelConfirmQuit = nullptr;
  SceneObject* panelShop = nullptr;
  SceneObject* panelInfo = nullptr;
  SceneObject* panelMenuThumbs = nullptr;
  SceneObject* infoHelpAnim = nullptr;
  SceneObject* panelFlags = nullptr;
  SceneObject* panelHint = nullptr;
  SceneObject* panelSettings = nullptr;
  SceneObject* panelDownload = nullptr;
  SceneObject* panelDownloadDefault = nullptr;
  SceneObject* achiAward = nullptr;
  TextLabel* achiAwardText = nullptr;

  static inline int currentLevel = 1;
  int stepFinished = 1;
  static inline int SOUND_ON = 1;
  static inline int SFX_ON = 1;
  static inline int firstRun = 0;
  int cursorShown = 0;
  float musicTime = 0;
  bool levelFinished = false;
  int currentDiff = 0;
  int currentLevelSolvedCount = 0;
  Camera* diffCamera = nullptr;

  // Found markers on the changed picture (index k - 1 for difference k) and their creation-time
  // placement; the upper twins circle11..circle55 on the original picture.
  std::array<SceneObject*, 5> circleMask{};
  std::array<SceneObject*, 5> circle{};
  std::array<RectTransform*, 5> circleMaskRectTransform{};
  std::array<Vector3, 5> circleOriginalPos{};
  std::array<Vector2, 5> circleOriginalSizeDelta{};
  std::array<SceneObject*, 5> circleMaskUpper{};
  std::array<SceneObject*, 5> circleUpper{};
  std::array<RectTransform*, 5> circleMaskRectTransformUpper{};

  Camera* orgCamera = nullptr;
  std::array<SceneObject*, 5> orgButton{};
  std::array<RectTransform*, 5> orgButtonRectTransform{};
  std::array<Vector3, 5> orgButtonOriginalPos{};
  std::array<Vector2, 5> orgButtonOriginalSizeDelta{};
  std::array<SceneObject*, 5> diffButton{};
  std::array<RectTransform*, 5> diffButtonRectTransform{};
  std::array<Vector3, 5> diffButtonOriginalPos{};
  std::array<Vector2, 5> diffButtonOriginalSizeDelta{};
  Vector3 magicOriginalPosOrg;
  Vector3 magicOriginalPosDiff;

  PictureElement* imageOriginal = nullptr;
  std::shared_ptr<Picture> imageOriginalTexturePart;
  PictureElement* imageDifference = nullptr;
  std::shared_ptr<Picture> imageDifferenceTexPart;
  std::shared_ptr<Picture> doubleTextureOrg;

  static inline std::string LevelSolvedCountForPackage;
  static inline std::vector<std::string> data;
  std::array<std::string, 5> imageStepsData{};
  std::vector<std::string> elements;
  std::string imageFileName;
  std::array<int, 5> imageX{};
  std::array<int, 5> imageY{};
  std::array<int, 5> imageWidth{};
  std::array<int, 5> imageHeight{};
  PictureElement* startImage = nullptr;
  std::shared_ptr<Picture> startImageTexture;

  Button* hintOnOffButton = nullptr;
  Button* soundButton = nullptr;
  Button* sfxButton = nullptr;
  Button* smallMenuButton = nullptr;
  Button* nextButton = nullptr;
  Button* coinsButton = nullptr;
  Button* watchAdButton = nullptr;
  Button* startOverButton = nullptr;
  SceneObject* infoButtons = nullptr;

  static inline int LEVELS_COUNT = 200;
  bool ready = false;
  int coins = 10;
  int errorCount = 0;
  int adMobReward = 0;
  TextLabel* reward = nullptr;
  MenuThumbs* menuThumbs = nullptr;
  SoundManager* sManager = nullptr;
  int solvedDiff = 0;
  int totalSolved = 0;
  int totalSolvedImages = 0;
  int shopFrom = 0;
  int settingsFrom = 0;
  int forPackage = 0;
  int upCirclesOnOff = 0;
  std::shared_ptr<Sprite> hintOn;
  std::shared_ptr<Sprite> hintOff;
  std::shared_ptr<Sprite> circleMaskSprite;
  TextLabel* levelText = nullptr;
  std::shared_ptr<Material> girlMaterial;
  static inline bool CAN_DEEP_LINK = true;
  Image* magnifierGlass = nullptr;
  SceneObject* homeButton = nullptr;
  Button* panelDownloadBackButton = nullptr;

  GameManager();
  ~GameManager() override;

  // Settings.
  void LoadSettings();
  void SaveSettings();
  void UpdateUIValues();
  void YesConfirm();
  void ResetUserSettings();
  void EnablePlayer(bool enable) { ready = enable; }

  // Registered controllers; callers test the result before use.
  void SetAdMob(AdMobManager* m) { adMobManager_ = m; }
  AdMobManager* GetAdMob() const { return adMobManager_; }
  void SetFirebase(FirebaseManager* m) { firebaseManager_ = m; }
  FirebaseManager* GetFirebase() const { return firebaseManager_; }
  void SetPinchZoom(PinchZoom* m) { pinchZoom_ = m; }
  PinchZoom* GetPinchZoom() const { return pinchZoom_; }
  void SetGameServices(GameServicesManager* m) { servicesManager_ = m; }
  GameServicesManager* GetGameServices() const { return servicesManager_; }
  MenuThumbs* GetMenuThumbs() const { return menuThumbs; }

  // Level description.
  void LoadLevesData();
  void SetVersion(int level);
  static int FindStepsFinished(int solved);

  // Level set-up.
  void SetLevel();
  void SetMagicPosition(int step);
  void SetScaledMagicPosition(float x, float y, int step);
  // Where the changed picture is drawn on the screen, in pixels. The pictures keep their aspect
  // ratio, so on a wide screen the band is narrower than the screen and centred on it; every
  // placement that scales picture columns to the screen takes its width and left edge from here.
  Rect PictureBandOnScreen() const;
  void SetActiveButtonsAndCircles(int solved);
  void ReflectUpCircles();
  void SetCircleMaskSizeAndPosition(float w, float h, int step);
  // After the level screen was laid out for a new screen: the tap targets, the found markers and
  // the magnifier of the level on the pictures go where its differences are now drawn.
  void PlaceLevelForScreen();
  void SetStartImage(int level);
  void ReleaseMemory();

  // Tap matching.
  void DiffFound(int button);
  bool PositionMatch(int button) const;
  void SetSolvedDiffs(int solved);
  void SaveLevelSolved();
  void RemoveDifference(int button);
  void SetDifference(int button);
  void ShowMagicEffect(int button);
  void NotDifference();
  void CallForAd();
  void ResetStars();
  void SetStars();
  // Stars of the current level left after its wrong taps, 0 to 3, as the top bar shows them.
  int StarsKept() const;
  void OnOffUpCircles();

  // Completion and progression.
  void Play();
  void Next();
  void Back();
  void PlayLevelBook(int level);
  void OnClicked(Button& button);
  void NextLevel();
  // Starts decoding the picture of the level the loading mask is about to set up (the current
  // one), so that NextLevel only copies it; nothing else decoded ahead is kept.
  void PrefetchLevelToLoad();
  // The picture of `level` (of the active package) has been decoded ahead and waits to be taken.
  bool LevelPictureDecodedAhead(int level) const;
  void LoadLevel();
  void ShowHint();
  void CloseHint();

  // Hints.
  void Help();
  int FindHelpPlace();
  void SetMagnifierImage();
  void ShowAdRewardVideo();

  // Awards.
  void CalculateSolvedLevels();
  void SetAchievementType(int totalImages);

  // Sound.
  void SoundOnOff(int type);
  void PauseBackgroundMusic(bool pause);

  // Navigation.
  void ShowPanelMain(bool show);
  void ShowPanelGame(bool show);
  void ShowPanelSettings(bool show);
  void ShowPanelStartOver(bool show);
  void ShowPanelConfirmQuit(bool show);
  void ShowPanelShop(bool show);
  void ShowPanelInfo(bool show);
  void ShowPanelMenuThumbs(bool show);
  void ShowMenu();
  void BackFromGameScreen();
  void Info();
  void BackFromInfo();
  void Shop(int from);
  void BackFromShop();
  void Quit();
  void QuitCanceled();
  void QuitConfirmed();
  void StartOver();
  void NoConfirm();
  void Settings(int from);
  void BackFromSettings();
  void ShowPanelFlags();
  void BackFromPanelFlags();
  void ShowMenuThumbs();
  void BackFromMenuThumbs();
  // Package choice in the book: the download question, the download panel or the first-package
  // panel (game_manager_download.cpp).
  void ShowPanelDownload(int forPack);
  void DownloadYes();
  void BackFromDownload();
  void BackFromDownloadDefault();
  void DownloadNo();
  void CloseRateBox();
  void ShowRateBoxStart();
  void CloseRateBoxStart();
  void Stats();
  void Achievements();
  void Games();

  // The deep-link base address, a setting: scheme and host followed by "/playgame" and the like.
  std::string deepLinkBaseAddress = "https://glimmerdown.example";
  // The more-games web page, a setting.
  std::string moreGamesAddress = "https://glimmerdown.example/games";
  // Moves a sparkle to the world point under a target as its camera shows it, at depth 5.
  void MoveSparkle(SceneObject* effect, SceneObject* target, Camera* camera);
  // True once QuitConfirmed asked the application to end.
  bool QuitRequested() const { return quitRequested_; }

  // Navigation entry for received deep links.
  void OnDynamicLink(const std::string& url);

  // The first frame cuts the start picture from the current level's picture: asked for as the
  // scene is built, it is decoded on a worker meanwhile (the first package only; a downloaded
  // package's bundle is opened in that frame).
  void PrefetchStartPicture();
  // The keys of the level pictures being decoded ahead and not yet taken, for tests.
  std::vector<std::string> LevelPicturesAhead() const;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnAppPause(bool paused) override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  bool SetUpLevel();
  // Two tap targets per difference, centred on it, through the changed picture's camera.
  bool PlaceTapTargets();
  Routine ErrorPenalty();
  Routine DeepLink(std::string url);
  void PlaySound(int sound);
  void LogEvent(const std::string& name);
  bool MagnifierShown() const;
  // The found mask of the current level as stored.
  int StoredFoundMask() const;

  // The welcome message (message kind 0).
  void ShowWelcome();
  void ApplyMusicSwitch();
  void ApplyEffectsSwitch();
  void SetButtonSprite(Button* button, const char* path);
  // The double picture of a level: the 480 x 800 block at (16, 112) of its level picture.
  bool LoadDoublePicture(int level, Picture& target);
  // Starts decoding the level pictures of the levels before and after the current one.
  void PrefetchNeighbourLevels();
  // Starts decoding the pictures of `levels` (of the active package) and forgets every other one;
  // `urgent` ones go before the pool's other waiting jobs.
  void PrefetchLevels(const std::vector<int>& levels, bool urgent);

  AdMobManager* adMobManager_ = nullptr;
  FirebaseManager* firebaseManager_ = nullptr;
  PinchZoom* pinchZoom_ = nullptr;
  GameServicesManager* servicesManager_ = nullptr;
  std::unique_ptr<DynamicLinkSubscription> dynamicLinkSubscription_;
  bool quitRequested_ = false;
  std::unique_ptr<PicturePrefetch> levelPictures_;
};

}  // namespace glimmer
