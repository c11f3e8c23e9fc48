// soundgen: synthesises the game's sounds into the packaged-resource folder.
//
//   soundgen sfx <resource-dir>          the twenty catalogue clips and the panel sounds (WAV)
//   soundgen menu|game <resource-dir>    one background tune (Ogg Vorbis)
//
// The three jobs are independent so the build runs them side by side.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "music_composer.h"
#include "ogg_vorbis_file.h"
#include "sound_effects.h"
#include "wav_file.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: soundgen <sfx|menu|game|video> <resource-dir>\n");
  return 2;
}

void WriteClip(const std::filesystem::path& folder, std::string_view stem) {
  const auto path = folder / (std::string(stem) + ".wav");
  if (!glimmer::sound::WavFile::Write(path, glimmer::sound::SoundEffects::Render(stem))) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string job = argv[1];
  const std::filesystem::path folder = std::filesystem::path(argv[2]) / "Sounds";
  const auto start = std::chrono::steady_clock::now();
  int written = 0;
  try {
    if (job == "sfx") {
      for (std::string_view stem : glimmer::sound::SoundEffects::kCatalogue) {
        WriteClip(folder, stem);
        ++written;
      }
      for (std::string_view stem : glimmer::sound::SoundEffects::kExtras) {
        WriteClip(folder, stem);
        ++written;
      }
    } else if (job == "video") {
      // The rewarded video's sound track, beside its frames.
      const auto path = std::filesystem::path(argv[2]) / "Video/glimmerdown-rewarded-video/sound.wav";
      std::filesystem::create_directories(path.parent_path());
      if (!glimmer::sound::WavFile::Write(path, glimmer::sound::SoundEffects::Render("video_jingle"))) {
        throw std::runtime_error("cannot write " + path.string());
      }
      written = 1;
    } else if (job == "menu" || job == "game") {
      const auto tune = job == "menu" ? glimmer::sound::MusicComposer::MenuTune()
                                      : glimmer::sound::MusicComposer::GameTune();
      const auto path = folder / ("music_" + job + ".ogg");
      if (!glimmer::sound::OggVorbisFile::Write(path, tune, 0.3f)) {
        throw std::runtime_error("cannot write " + path.string());
      }
      written = 1;
    } else {
      return Usage();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "soundgen %s: %s\n", job.c_str(), error.what());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soundgen %s: %d files in %.2f s\n", job.c_str(), written, seconds);
  return 0;
}
