#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/scene_kinds.h"

namespace glimmer::textgen {

// Everything one language says, as authored in content/localization/texts/<code>.json.
// Loading checks each text against what the runtime readers do to it: lines are cut at
// carriage returns, fields at ";", rate texts at "#", and message and level texts are trimmed,
// so none of those characters, nor surrounding white space, may be part of a text.
struct LanguageTexts {
  std::string code;
  std::string language;  // caption of the language button, in the language itself

  // Menu captions in the order of the language table's fields 2 to 8.
  std::string shop, info, quit, reset, levels, yes, no;

  std::string downloading, loading, done;

  // The sentences of the quit and start-over questions.
  std::string quitQuestion, startOverQuestion;

  // By package number: the title of package p is packageTitles[p].
  std::array<std::string, content::kPackageCount> packageTitles;

  std::string welcome, bookIntro, download;

  std::vector<std::string> rateLines;  // shown one under the other
  std::string rateTitle;

  // "{scene}" and "{level}" are replaced; the level number is written with `digits`.
  std::string levelTextTemplate;
  std::array<std::string, 10> digits;
  std::map<std::string, std::string, std::less<>> sceneTitles;  // by scene kind

  // Throws std::runtime_error naming the file and the key of the first problem.
  static LanguageTexts FromJson(const nlohmann::json& json, std::string_view expectedCode,
                                const std::filesystem::path& origin);

  // The text of level `level` (1 to 200) of package `package` (0 to 3).
  std::string LevelText(int package, int level) const;
};

}  // namespace glimmer::textgen
