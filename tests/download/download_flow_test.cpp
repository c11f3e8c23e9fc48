// The download panel end to end: the real scene, the package server on loopback with its
// faults, and what stays on the device afterwards.

#include <sys/wait.h>

#include <cmath>
#include <unistd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>

#include "common/service_doubles.h"
#include "common/test_certificates.h"
#include "game/dismiss_dialog.h"
#include "game/level_description.h"
#include "localization/localization.h"
#include "platform/text/right_to_left_shaper.h"
#include "download_fixture.h"
#include "platform/assets/content_bundle.h"
#include "platform/anim/skeleton_animation.h"
#include "presentation/character_anim.h"
#include "services/firebase_manager.h"

namespace glimmer::testing {
namespace {

using content::ServerFault;
using Kind = content::ServerFault::Kind;

// Sorted because a directory is listed in no fixed order and the result is compared with a literal
// list. A folder that does not exist gives an empty list, as the error code keeps the iterator
// from throwing.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class DownloadFlowTest : public DownloadFixture {
 protected:
  // The server's requests from index `from` on, as file names.
  std::vector<std::string> RequestedFiles(std::size_t from = 0) {
    // The server's log grows through the whole test, so a caller notes its length before an action
    // and passes that as `from` to see only what the action asked for. Cutting after the last
    // slash turns ".../qx_bexons/qx_bexons_txt" into "qx_bexons_txt".
    std::vector<std::string> files;
    const auto paths = server_->Server().RequestedPaths();
    for (std::size_t i = from; i < paths.size(); ++i) files.push_back(paths[i].substr(paths[i].rfind('/') + 1));
    return files;
  }
  // A download that succeeds from the first file to the activation on closing.
  void ExpectAWholeDownload(int package) {
    // Needs a running server and game, and a package that is not on the device yet, since an
    // installed one would load without the three requests expected below. A failed ASSERT here
    // returns from this helper only, not from the test that called it.
    const std::string name = PackageManager::packages[package];
    const std::size_t before = server_->Server().RequestedPaths().size();
    AskForPackage(package);
    ASSERT_TRUE(RunUntil([&] { return Loaded() || Failed(); })) << Status() << " / " << ErrorLine();
    ASSERT_TRUE(Loaded()) << Status() << " / " << ErrorLine();
    // The order matters as much as the names: the manifest comes first, then the small text
    // bundle, and the picture bundle last.
    EXPECT_EQ(RequestedFiles(before), (std::vector<std::string>{"AssetBundles", name + "_txt", name}));
    EXPECT_EQ(Indicator(), "DONE!");
    EXPECT_TRUE(packages().playButton->Object().ActiveInHierarchy());
    LeavePanel();
    EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, package);
    EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), package);
  }
};

TEST_F(DownloadFlowTest, APackageArrivesIsCheckedInstalledAndActivatedOnClosing) {
  StartServer();
  StartGame();
  auto recording = std::make_unique<RecordingAnalytics>();
  // The reference is taken before the move, which leaves the unique_ptr empty. It is good until
  // another client is installed, so the events are read before the last line of the test.
  RecordingAnalytics& analytics = *recording;
  AnalyticsClient::Install(std::move(recording));
  game().SetFirebase(&scene_->CreateObject("analytics").AddComponent<FirebaseManager>());

  AskForPackage(2);
  EXPECT_EQ(Status(), "Downloading...");
  EXPECT_EQ(Indicator(), "0");
  EXPECT_FALSE(fs::exists(PackageFolder("qx_corvils"))) << "no package folder before all three files are good";
  ASSERT_TRUE(RunUntil([&] { return Loaded() || Failed(); })) << Status();
  ASSERT_TRUE(Loaded()) << Status() << " / " << ErrorLine();
  EXPECT_EQ(RequestedFiles(), (std::vector<std::string>{"AssetBundles", "qx_corvils_txt", "qx_corvils"}));
  EXPECT_EQ(FilesIn(PackageFolder("qx_corvils")),
            (std::vector<std::string>{"AssetBundles", "qx_corvils", "qx_corvils_txt"}));
  for (const char* file : {"AssetBundles", "qx_corvils_txt", "qx_corvils"}) {
    EXPECT_EQ(fs::file_size(PackageFolder("qx_corvils") / file),
              fs::file_size(ServerTree() / "asset_bundles/android/qx_corvils" / file))
        << file;
  }
  EXPECT_FALSE(fs::exists(TemporaryFolder("qx_corvils")));
  EXPECT_EQ(Status(), "Ready!");
  EXPECT_EQ(Indicator(), "DONE!");
  EXPECT_FLOAT_EQ(packages().loadingBar->fillAmount, 1.0f);
  EXPECT_TRUE(packages().playButton->Object().ActiveInHierarchy());
  EXPECT_FALSE(packages().downloadPlate->ActiveInHierarchy());
  EXPECT_TRUE(packages().backButton->Interactable());
  // The event carries both the package that arrived and the one played before it, so it has to be
  // built while the old package is still known.
  EXPECT_NE(std::find(analytics.events.begin(), analytics.events.end(),
                      "BOOK_PACKAGE_DOWNLOADED_QX_CORVILS_FROM_QX_DRAVENS"),
            analytics.events.end());
  // Switching, not yet activated: the stored package and the level description wait for the close.
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 2);
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 0);

  LeavePanel();
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 2);
  EXPECT_EQ(GameManager::LevelSolvedCountForPackage, "qx_corvils");
  EXPECT_NE(packages().myPictureBundle, nullptr);
  EXPECT_TRUE(fs::is_directory(PackageFolder("qx_corvils"))) << "a finished download stays";
  EXPECT_TRUE(game().panelSettings->ActiveSelf()) << "back in the book";
  AnalyticsClient::Install(nullptr);
}

// One broken answer: the file whose request gets the fault, the fault itself, and a piece of the
// error line that tells this reason from the others. Only a piece is compared, so the wording
// around it may change.
struct FaultCase {
  const char* file;
  ServerFault fault;
  const char* errorPart;
};

// Every fault ends on "Error" with the reason, leaves nothing behind once the panel closes and
// changes no package; asking again then fetches all three files from the first.
TEST_F(DownloadFlowTest, EveryFaultStopsTheChainAndLeavesNothingBehind) {
  StartServer();
  StartGame();
  // The faulty file sets how far the chain gets: one request for AssetBundles, two for the text
  // bundle, three for the picture bundle. The contents are checked in stages too: a page in place
  // of the bundle already fails on its size, while a corrupted file gets as far as the checksum.
  const FaultCase cases[] = {
      {"AssetBundles", {Kind::NotFound}, "404"},
      {"qx_bexons_txt", {Kind::ServerError}, "500"},
      {"qx_bexons", {Kind::NotFound}, "404"},
      {"qx_bexons", {Kind::Cut, 2000000}, "closed"},
      {"qx_bexons", {Kind::Stall, 1000000}, "no data arrived"},
      {"qx_bexons_txt", {Kind::Corrupt}, "checksum"},
      {"qx_bexons", {Kind::Html}, "bytes, the manifest says"},
      {"qx_bexons", {Kind::Oversize, 100}, "larger than"},
      {"AssetBundles", {Kind::Html}, "manifest cannot be read"},
  };
  packages().sGraphics->timeScale = 20;  // the character's loops pass quickly
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.errorPart);
    // Only the stall is to be taken for one; a second is far beyond any pause of a loaded
    // machine on loopback and keeps the case short.
    StallAfter(c.fault.kind == Kind::Stall ? 1.0 : savedDefaults_.stallSeconds);
    // All cases share one server and one game. A fault left from the case before could stop the
    // chain too early: the 404 on AssetBundles would end the second case before qx_bexons_txt is
    // asked for.
    server_->Server().ClearFaults();
    server_->Server().SetFault(c.file, c.fault);
    const std::size_t before = server_->Server().RequestedPaths().size();
    AskForPackage(1);
    ASSERT_TRUE(RunUntil([&] { return Failed() || Loaded(); }));
    EXPECT_EQ(Status(), "Error");
    EXPECT_NE(ErrorLine().find(c.errorPart), std::string::npos) << ErrorLine();
    EXPECT_FALSE(Loaded());
    EXPECT_FALSE(fs::exists(PackageFolder("qx_bexons")));
    const auto asked = RequestedFiles(before);
    ASSERT_FALSE(asked.empty());
    // The failed file is the last one asked for, so a failure ends the chain and is not followed
    // by a retry or by the next file.
    EXPECT_EQ(asked.back(), c.file) << "nothing is requested after the failed file";
    // The character settles into "Idle" after its current loop.
    EXPECT_TRUE(RunUntil([&] { return packages().sGraphics->CurrentAnimationName(0) == "Idle"; }, 10));
    LeavePanel();
    EXPECT_FALSE(fs::exists(TemporaryFolder("qx_bexons")));
    EXPECT_FALSE(fs::exists(PackageFolder("qx_bexons")));
    EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0);
    EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 0);
  }
  server_->Server().ClearFaults();
  // Runs in the same game after all the failures, so an error flag or a temporary file left from
  // them would show up here.
  ExpectAWholeDownload(1);
}

TEST_F(DownloadFlowTest, LeavingDuringTheDownloadAbortsItBeforeTheFolderGoes) {
  StartServer();
  StartGame();
  // The server sends 12 000 000 bytes and then falls silent, which holds the download open at a
  // known point. The game's usual stall time still applies, so the panel has to be left before
  // that runs out and turns the wait into an error.
  server_->Server().SetFault("qx_ambrels", ServerFault{Kind::Stall, 12000000});
  AskForPackage(3);
  // The percentage stays "0" until the picture bundle's first bytes, then follows them.
  ASSERT_TRUE(RunUntil([&] { return Indicator() != "0"; })) << Status() << " / " << ErrorLine();
  // Taken from the served file, so the expected values follow the content when the package tree is
  // generated anew.
  const double size = static_cast<double>(fs::file_size(ServerTree() / "asset_bundles/android/qx_ambrels/qx_ambrels"));
  // nearbyint rounds halves to the even number by default, and the label is expected to do the
  // same. A bundle of 96 000 000 bytes would give 12.5 and so "12", where lround would say 13.
  const std::string percent = std::to_string(static_cast<long>(std::nearbyint(12000000 * 100 / size)));
  // Once the 12 000 000 bytes before the stall are in, the bar and the percentage show them.
  EXPECT_TRUE(RunUntil([&] { return std::fabs(packages().loadingBar->fillAmount - 12000000 / size) < 1e-4; }))
      << packages().loadingBar->fillAmount;
  EXPECT_EQ(Indicator(), percent);
  EXPECT_TRUE(fs::exists(TemporaryFolder("qx_ambrels")));
  // LeavePanel also asserts that the back button can be pressed: a running download may be left,
  // unlike the load of a package that is already on the device.
  LeavePanel();
  EXPECT_FALSE(fs::exists(TemporaryFolder("qx_ambrels")));
  // Nothing writes into the deleted folder afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The pause gives a transfer that is still alive time to write, and the frames let the game act
  // on whatever it reports.
  Frames(2);
  EXPECT_FALSE(fs::exists(TemporaryFolder("qx_ambrels")));
  EXPECT_FALSE(fs::exists(PackageFolder("qx_ambrels")));
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0);
  server_->Server().ClearFaults();
  ExpectAWholeDownload(3);
}

TEST_F(DownloadFlowTest, APackageOnTheDeviceLoadsWithoutARequest) {
  // Nothing is to be fetched from this server. It runs so that a request made by mistake would
  // appear in its log, which is checked to be empty below.
  StartServer();
  ASSERT_TRUE(InstallGeneratedPackage(dataDir_, "qx_corvils"));
  StartGame();
  AskForPackage(2);
  EXPECT_FALSE(game().downloadDialog->ActiveSelf()) << "no question for a package on the device";
  EXPECT_FALSE(packages().backButton->Interactable()) << "the load cannot be left halfway";
  EXPECT_EQ(Status(), "Loading...");
  ASSERT_TRUE(RunUntil([&] { return Loaded() || Failed(); }));
  EXPECT_TRUE(Loaded());
  EXPECT_TRUE(server_->Server().RequestedPaths().empty());
  LeavePanel();
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 2);
  EXPECT_TRUE(fs::exists(PackageFolder("qx_corvils") / "qx_corvils")) << "a load deletes nothing";
}

// The back key follows the back button: refused while the bundle loads, answered once it may be left.
TEST_F(DownloadFlowTest, TheBackKeyLeavesOnlyWhenTheBackButtonMay) {
  ASSERT_TRUE(InstallGeneratedPackage(dataDir_, "qx_corvils"));
  StartGame();
  AskForPackage(2);
  // AskForPackage runs no frame, so the load is still pending here and the button has to be
  // locked.
  ASSERT_FALSE(packages().backButton->Interactable());
  DismissDialog* backKey = game().panelDownload->GetComponent<DismissDialog>();
  ASSERT_NE(backKey, nullptr);
  backKey->HandleBackKey();
  EXPECT_TRUE(game().panelDownload->ActiveSelf()) << "the load is not left halfway";
  ASSERT_TRUE(RunUntil([&] { return Loaded() || Failed(); }));
  backKey->HandleBackKey();
  Frames(1);
  EXPECT_FALSE(game().panelDownload->ActiveSelf());
  EXPECT_TRUE(game().panelSettings->ActiveSelf());
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 2);
}

TEST_F(DownloadFlowTest, ADamagedPackageOnTheDeviceFailsToLoadAndIsRemovedOnClosing) {
  ASSERT_TRUE(InstallGeneratedPackage(dataDir_, "qx_corvils"));
  const fs::path bundle = PackageFolder("qx_corvils") / "qx_corvils";
  // Only the bundle's content is damaged. The folder and the file names stay, so the package still
  // counts as present and the failure comes from opening it, not from a missing file.
  fs::resize_file(bundle, fs::file_size(bundle) / 2);
  StartGame();
  AskForPackage(2);
  ASSERT_TRUE(RunUntil([&] { return Loaded() || Failed(); }));
  EXPECT_EQ(Status(), "Failed to load!");
  EXPECT_FALSE(Loaded());
  EXPECT_FALSE(packages().playButton->Object().ActiveInHierarchy()) << "nothing to play";
  EXPECT_TRUE(packages().backButton->Interactable());
  LeavePanel();
  // The counterpart of a good load, which deletes nothing. If the damaged folder stayed, the next
  // choice of this package would load it again and fail the same way.
  EXPECT_FALSE(fs::exists(PackageFolder("qx_corvils"))) << "asking again downloads it anew";
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0) << "the package played before stays active";
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 0);
}

TEST_F(DownloadFlowTest, StartUpRemovesInterruptedDownloadsAndKeepsPackages) {
  ASSERT_TRUE(InstallGeneratedPackage(dataDir_, "qx_bexons"));
  // Both folders must exist before StartGame, because the clean-up is part of starting and no
  // panel is opened here. One complete package stands beside the leftover to show that only the
  // temporary folder goes.
  fs::create_directories(TemporaryFolder("qx_corvils"));
  std::ofstream(TemporaryFolder("qx_corvils") / "qx_corvils") << "half a bundle";
  StartGame();
  EXPECT_FALSE(fs::exists(TemporaryFolder("qx_corvils")));
  EXPECT_TRUE(fs::exists(PackageFolder("qx_bexons") / "qx_bexons"));
}

TEST_F(DownloadFlowTest, BadAddressesAndUnwritableDataEndOnTheErrorLine) {
  StartServer();
  StartGame();
  for (const char* base : {"not an address/", "http://packages.example/", "ftp://127.0.0.1/"}) {
    SCOPED_TRACE(base);
    packages().packageServerBaseAddress = base;
    AskForPackage(1);
    // Five seconds leave room for the fixture's connect timeout of two. The reason may differ from
    // address to address, so only the presence of an error line is checked.
    ASSERT_TRUE(RunUntil([&] { return Failed() || Loaded(); }, 5));
    EXPECT_EQ(Status(), "Error");
    EXPECT_FALSE(ErrorLine().empty());
    LeavePanel();
    EXPECT_FALSE(fs::exists(TemporaryFolder("qx_bexons")));
  }
  // A data directory that cannot hold a folder.
  packages().packageServerBaseAddress = server_->BaseAddress();
  // No folder can be made below a plain file, whatever rights the user has. Taking away write
  // permission would not stop a test run as root.
  const fs::path blocked = dataDir_ / "blocked";
  std::ofstream(blocked) << "a file, not a folder";
  // Changed only after StartGame, so the preference store has already been opened in the real data
  // directory.
  AppPaths::SetPersistentDataPath(blocked);
  AskForPackage(1);
  ASSERT_TRUE(RunUntil([&] { return Failed() || Loaded(); }, 5));
  EXPECT_EQ(Status(), "Error");
  EXPECT_NE(ErrorLine().find("cannot create"), std::string::npos) << ErrorLine();
  LeavePanel();
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0);
  AppPaths::SetPersistentDataPath(dataDir_);
}

TEST_F(DownloadFlowTest, HttpsWithTheTestAuthority) {
  TestCertificates certificates;
  // The files lie under the data directory, so TearDown deletes them with it.
  ASSERT_TRUE(TestCertificates::Make(dataDir_ / "tls", certificates));
  StartServer(content::ServerTls{certificates.certificateFile, certificates.keyFile});
  StartGame();
  AskForPackage(1);
  ASSERT_TRUE(RunUntil([&] { return Failed() || Loaded(); }));
  EXPECT_EQ(Status(), "Error") << "the system's store does not know the test authority";
  EXPECT_NE(ErrorLine().find("certificate"), std::string::npos) << ErrorLine();
  LeavePanel();
  // Server and game stay as they were and only the authority file is added, so the success that
  // follows is owed to it alone. Starting from the current defaults keeps the short connect
  // timeout, and TearDown puts the saved ones back, so later tests do not know this authority.
  HttpClientDefaults defaults = HttpClient::Instance().Defaults();
  defaults.caFile = certificates.caFile;
  HttpClient::Instance().SetDefaults(defaults);
  ExpectAWholeDownload(1);
}

// Any static host serves the package tree as it is: here Python's file server.
TEST_F(DownloadFlowTest, APlainStaticFileServerServesThePackages) {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 lets the system choose a free port, and getsockname reads back which one it was. The
  // probe is closed before the fork so that Python can bind the same port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  close(probe);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child must leave through exec or _exit. Returning from here would run the rest of the test
  // and TearDown a second time, deleting the data directory under the parent.
  if (pid == 0) {
    const std::string portText = std::to_string(port);
    const std::string tree = ServerTree().string();
    // Python's server logs each request to stderr, which would mix with the test's own output.
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execlp("python3", "python3", "-m", "http.server", portText.c_str(), "--bind", "127.0.0.1", "--directory",
           tree.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp fails, for instance because python3 is not installed. The parent
    // then finds nobody listening and reports that below.
    _exit(127);
  }
  StartGame();
  // StartGame sets the address only when the fixture's own server exists. There is none in this
  // test, so it is set by hand.
  packages().packageServerBaseAddress = "http://127.0.0.1:" + std::to_string(port) + "/";
  // Wait for it to listen.
  bool listening = false;
  // Up to 200 tries with 25 ms between them, about five seconds in all. Each try takes a new
  // socket, since the state of one whose connect failed is not specified.
  for (int i = 0; i < 200 && !listening; ++i) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    listening = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_TRUE(listening) << "python3 -m http.server did not start";
  AskForPackage(2);
  // Kept in a variable instead of asserted at once: a failing ASSERT would return before the child
  // is stopped and waited for.
  const bool done = RunUntil([&] { return Loaded() || Failed(); });
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(done);
  EXPECT_TRUE(Loaded()) << Status() << " / " << ErrorLine();
  LeavePanel();
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 2);
}

TEST_F(DownloadFlowTest, RightToLeftStatusLinesEndWithTheDotsOnTheLeft) {
  StartServer();
  // Stalling before the first byte keeps the panel in its downloading state while the status line
  // is read.
  server_->Server().SetFault("AssetBundles", ServerFault{Kind::Stall, 0});
  StartGame("phone", 15);
  ASSERT_EQ(Localization::selectedLanguage, 15);
  // The book's title, set on activation and again when the book opens, in display order.
  const std::string title = LevelDescription::SplitFields(Localization::data[15])[1];
  game().panelSettings->SetActive(true);
  Frames(1);
  EXPECT_EQ(packages().settingsTitle->text, RightToLeftShaper::Shape(title));
  EXPECT_TRUE(packages().settingsTitle->rightToLeftVisual);
  AskForPackage(1);
  // rfind with position 0 can match only at the very start, so this tests for a prefix. In display
  // order the dots that end the sentence come first in the string.
  EXPECT_EQ(Status().rfind("...", 0), 0u) << Status();
  EXPECT_TRUE(packages().textLoading->rightToLeftVisual);
  // More than three bytes means there is text besides the dots.
  EXPECT_GT(Status().size(), 3u);
}

// Behind the bar lies its own collage, dimmed: a copy made once per collage and drawn untinted.
TEST_F(DownloadFlowTest, TheBarLiesOverItsOwnCollageDimmed) {
  StartGame();
  Image* shadow = packages().downloadPlate->Find("collageShadow")->GetComponent<Image>();
  ASSERT_NE(shadow, nullptr);
  // A second package in the same game shows that the dimmed copy changes with the collage and is
  // not kept from the first.
  for (const int package : {2, 1}) {
    SCOPED_TRACE(package);
    AskForPackage(package);
    Frames(1);
    const std::shared_ptr<Sprite>& bright = packages().loadingBar->sprite;
    ASSERT_TRUE(bright && shadow->sprite);
    // Two separate pictures are needed: dimming the shared one in place would darken the bar as
    // well.
    EXPECT_NE(shadow->sprite->picture, bright->picture) << "the bright collage shows through";
    EXPECT_EQ(shadow->color, Color::White()) << "tinted again as it is drawn";
    const Picture& from = *bright->picture;
    const Picture& dimmed = *shadow->sprite->picture;
    ASSERT_EQ(dimmed.Width(), from.Width());
    ASSERT_EQ(dimmed.Height(), from.Height());
    // A coarse grid of samples covers the whole picture without reading every pixel. Blue keeps
    // slightly more than red and green: a channel value of 200 becomes 60 in red or green and 68
    // in blue.
    for (int y = 0; y < from.Height(); y += 37) {
      for (int x = 0; x < from.Width(); x += 41) {
        const Color32 b = from.GetPixel(x, y), d = dimmed.GetPixel(x, y);
        ASSERT_EQ(d.r, static_cast<int>(std::lround(b.r * 0.3f))) << x << "," << y;
        ASSERT_EQ(d.g, static_cast<int>(std::lround(b.g * 0.3f))) << x << "," << y;
        ASSERT_EQ(d.b, static_cast<int>(std::lround(b.b * 0.34f))) << x << "," << y;
      }
    }
    // LeavePanel asserts that the button can be pressed. Only the pictures matter here, so a panel
    // that is still busy is unlocked by hand.
    if (!packages().backButton->Interactable()) packages().backButton->SetInteractable(true);
    LeavePanel();
  }
}

// The guide character's chain on the download panel.
TEST_F(DownloadFlowTest, TheCharacterChainsItsAnimations) {
  StartGame();
  PackageManager& p = packages();
  SkeletonAnimation& character = *p.sGraphics;
  // `completed` is the animation reported as finished and `before` the one actually set on the
  // character. They differ only in the last row, where a late report about "Idle" must not
  // interrupt "Info screen".
  struct Step {
    const char* completed;
    bool downloaded;
    bool error;
    const char* before;
    const char* next;
  };
  const Step steps[] = {
      {"Play screen", false, false, "Play screen", "Idle"},
      {"welcome screen", false, false, "welcome screen", "welcome screen_loop"},
      {"welcome screen_loop", true, false, "welcome screen_loop", "Play screen"},
      {"welcome screen_loop", false, true, "welcome screen_loop", "Idle"},
      {"welcome screen_loop", false, false, "welcome screen_loop", "welcome screen_loop"},
      {"Idle", false, false, "Info screen", "Info screen"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.completed) + (s.downloaded ? " downloaded" : "") + (s.error ? " error" : ""));
    character.SetAnimation(0, s.before, false);
    p.DOWNLOADED = s.downloaded;
    p.ERROR = s.error;
    // Called directly and with no frame in between, so the animation found afterwards is this
    // call's choice alone. Both flags are set anew for each row, so nothing carries over from the
    // row before.
    p.TrackEntryDelegate(s.completed);
    EXPECT_EQ(character.CurrentAnimationName(0), s.next);
  }
}

// Switching again while a bundle opens must not leave that bundle open.
TEST_F(DownloadFlowTest, ALaterSwitchCancelsAPendingOpen) {
  ASSERT_TRUE(InstallGeneratedPackage(dataDir_, "qx_corvils"));
  StartGame();
  packages().SetPackage(2, false);
  // No frame runs between the two calls, so the bundle of package 2 is still being opened when the
  // switch back comes.
  packages().SetPackage(0, true);
  // At least 240 ms of real time and 120 frames, so that an open which was not cancelled could
  // finish and deliver its bundle.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(packages().myPictureBundle, nullptr);
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0);
}

}  // namespace
}  // namespace glimmer::testing
