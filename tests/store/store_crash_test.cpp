#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/store/preference_store.h"
#include "store_test_directory.h"

extern char** environ;

namespace glimmer {
namespace {

constexpr int kKeys = 200;
constexpr int kRounds = 40;

// Starts the writer with its standard output on a pipe; returns its pid and the pipe's read end.
std::pair<pid_t, int> StartWriter(const std::filesystem::path& directory) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  const std::string directory_text = directory.string();
  const std::string keys_text = std::to_string(kKeys);
  char* argv[] = {const_cast<char*>(STORE_CRASH_WRITER), const_cast<char*>(directory_text.c_str()),
                  const_cast<char*>(keys_text.c_str()), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, STORE_CRASH_WRITER, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (failed) {
    close(fds[0]);
    return {-1, -1};
  }
  return {pid, fds[0]};
}

// Appends what the writer printed; with `until_first_line`, stops once a whole line is there.
void ReadOutput(int fd, bool until_first_line, std::string* output) {
  char buffer[4096];
  ssize_t length;
  while (!(until_first_line && output->find('\n') != std::string::npos) &&
         (length = read(fd, buffer, sizeof buffer)) > 0) {
    output->append(buffer, static_cast<std::size_t>(length));
  }
}

// The last generation the writer reported as saved.
std::optional<int> LastReported(const std::string& output) {
  const std::size_t end = output.rfind('\n');
  if (end == std::string::npos) return std::nullopt;
  const std::size_t start = end == 0 ? std::string::npos : output.rfind('\n', end - 1);
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  return std::stoi(output.substr(from, end - from));
}

// After every SIGKILL, at random moments, the store must open cleanly with all keys of one
// generation: the last one reported saved, or the one being written when the kill came.
// Even rounds kill at any moment from the start (opening included); odd rounds wait for the first
// save, so that every second kill lands among saves even on a slow machine.
TEST(PreferenceStoreCrashTest, KilledWritersLeaveWholeGenerations) {
  testing::StoreTestDirectory directory;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> startup_delay_us(1000, 30000);
  std::uniform_int_distribution<int> saving_delay_us(0, 10000);

  int on_disk = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto [pid, output] = StartWriter(directory.Path());
    ASSERT_GT(pid, 0) << "cannot start " << STORE_CRASH_WRITER;
    std::string printed;
    if (round % 2 == 1) {
      ReadOutput(output, /*until_first_line=*/true, &printed);
      std::this_thread::sleep_for(std::chrono::microseconds(saving_delay_us(random)));
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(startup_delay_us(random)));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_FALSE(WIFEXITED(status)) << "writer stopped by itself with code " << WEXITSTATUS(status);
    ReadOutput(output, /*until_first_line=*/false, &printed);
    close(output);
    const std::optional<int> reported = LastReported(printed);
    if (round % 2 == 1) {
      ASSERT_TRUE(reported) << "the writer never saved";
    }

    auto store = PreferenceStore::Open(directory.Path());
    ASSERT_TRUE(store->HasDatabase());
    ASSERT_FALSE(store->MovedAsideTo()) << "the store was damaged by the kill";
    ASSERT_TRUE(store->KeyCount() == 0 || store->KeyCount() == static_cast<std::size_t>(kKeys))
        << store->KeyCount() << " keys";
    const int generation = store->GetInt("key0");
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = "key" + std::to_string(k);
      const int value = k % 4 == 3 ? std::stoi(store->GetString(key, "0")) : store->GetInt(key);
      ASSERT_EQ(value, generation) << key << " holds another generation than key0";
    }
    const int floor = reported.value_or(on_disk);
    EXPECT_GE(generation, floor) << "a generation reported as saved was lost";
    EXPECT_LE(generation, floor + 1);
    on_disk = generation;
  }
  RecordProperty("final_generation", on_disk);
}

}  // namespace
}  // namespace glimmer
