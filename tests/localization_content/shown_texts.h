#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glimmer::testing {

// One text a player can see, as the game's readers cut it out of a generated file, with a
// place name that is the same for every language ("languages field 2", "qx_corvils level 7").
struct ShownText {
  std::string where;
  std::string text;
};

// Every shown text of every language, gathered from the generated resources. A file or line
// that is missing leaves its texts out and adds an error, so the other checks still run.
class ShownTexts {
 public:
  static ShownTexts Load(const std::filesystem::path& resourceFolder,
                         const std::filesystem::path& contentFolder);

  const std::vector<ShownText>& Of(std::size_t language) const { return texts_[language]; }
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::vector<std::vector<ShownText>> texts_;
  std::vector<std::string> errors_;
};

}  // namespace glimmer::testing
