/*
 * Ties the book's enumerations to the text of their names and converts in both directions. Each
 * name table is indexed by the enumerator's number; ToString reads the table and the parse
 * functions search the same one, so both directions agree only while strings and enumerators stand
 * in the same order. TransitionClip builds on both to find the clip between two states.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace glimmer {

// The book's enumerations. Their names are data: they become animation parameters, clip names,
// material names and resource names, and names read from model files are parsed back.
enum class StateEnum : std::int32_t { ClosedFront = 0, OpenFront = 1, OpenMiddle = 2, OpenBack = 3, ClosedBack = 4 };

// Five states make 5 * 4 / 2 = 10 unordered pairs, and each has one clip named with the lower
// state first. The numbers follow no order of the states, so a clip is found through its name and
// not by arithmetic.
enum class AnimationClipName : std::int32_t {
  ClosedFrontToOpenMiddle = 0,
  OpenMiddleToClosedBack = 1,
  ClosedFrontToOpenFront = 2,
  OpenFrontToOpenMiddle = 3,
  OpenMiddleToOpenBack = 4,
  OpenBackToClosedBack = 5,
  ClosedFrontToClosedBack = 6,
  OpenFrontToClosedBack = 7,
  OpenFrontToOpenBack = 8,
  ClosedFrontToOpenBack = 9,
};

// Medium comes after Low, so the numbers must not be compared as a ranking of quality.
enum class StandinQualityEnum : std::int32_t { High = 0, Low = 1, Medium = 2 };

enum class MaterialEnum : std::int32_t {
  BookCover = 0,
  BookPageBack = 1,
  BookPageFront = 2,
  BookPageLeft = 3,
  BookPageRight = 4,
};

// This one has no name table, and so neither a ToString nor a parse.
enum class PageTurnTimeTypeEnum : std::int32_t { TotalTurnTime = 0, TimePerPage = 1 };

enum class TurnDirectionEnum : std::int32_t { TurnForward = 0, TurnBackward = 1 };

namespace book_names {

// The counts fix the table sizes. A table with too few strings still compiles and is padded with
// empty ones, so a new enumerator needs its count and its string changed together.
inline constexpr int kStateCount = 5;
inline constexpr int kClipCount = 10;
inline constexpr int kQualityCount = 3;
inline constexpr int kMaterialCount = 5;
inline constexpr int kDirectionCount = 2;

inline constexpr std::array<std::string_view, kStateCount> kStates = {"ClosedFront", "OpenFront", "OpenMiddle",
                                                                     "OpenBack", "ClosedBack"};
// In the order of AnimationClipName, which differs from the order of the states.
inline constexpr std::array<std::string_view, kClipCount> kClips = {
    "ClosedFrontToOpenMiddle", "OpenMiddleToClosedBack", "ClosedFrontToOpenFront", "OpenFrontToOpenMiddle",
    "OpenMiddleToOpenBack",    "OpenBackToClosedBack",   "ClosedFrontToClosedBack", "OpenFrontToClosedBack",
    "OpenFrontToOpenBack",     "ClosedFrontToOpenBack"};
inline constexpr std::array<std::string_view, kQualityCount> kQualities = {"High", "Low", "Medium"};
inline constexpr std::array<std::string_view, kMaterialCount> kMaterials = {
    "BookCover", "BookPageBack", "BookPageFront", "BookPageLeft", "BookPageRight"};
inline constexpr std::array<std::string_view, kDirectionCount> kDirections = {"TurnForward", "TurnBackward"};

// A value outside the table gives an empty view. A negative one is covered by the same test,
// because it becomes a very large unsigned index.
template <typename Enum, std::size_t N>
constexpr std::string_view NameIn(const std::array<std::string_view, N>& names, Enum value) {
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view{};
}

// The position found becomes the enumerator, so the values must run from 0 without gaps:
// "OpenBack" is found at 3 and gives OpenBack.
template <typename Enum, std::size_t N>
constexpr std::optional<Enum> ParseIn(const std::array<std::string_view, N>& names, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

}  // namespace book_names

// The views point at constants that last for the whole program, so callers may keep them.
constexpr std::string_view ToString(StateEnum v) { return book_names::NameIn(book_names::kStates, v); }
constexpr std::string_view ToString(AnimationClipName v) { return book_names::NameIn(book_names::kClips, v); }
constexpr std::string_view ToString(StandinQualityEnum v) { return book_names::NameIn(book_names::kQualities, v); }
constexpr std::string_view ToString(MaterialEnum v) { return book_names::NameIn(book_names::kMaterials, v); }
constexpr std::string_view ToString(TurnDirectionEnum v) { return book_names::NameIn(book_names::kDirections, v); }

// Exact, case-sensitive parses; nullopt for any other text.
constexpr std::optional<StateEnum> ParseStateEnum(std::string_view s) {
  return book_names::ParseIn<StateEnum>(book_names::kStates, s);
}
constexpr std::optional<AnimationClipName> ParseAnimationClipName(std::string_view s) {
  return book_names::ParseIn<AnimationClipName>(book_names::kClips, s);
}
constexpr std::optional<StandinQualityEnum> ParseStandinQualityEnum(std::string_view s) {
  return book_names::ParseIn<StandinQualityEnum>(book_names::kQualities, s);
}
constexpr std::optional<MaterialEnum> ParseMaterialEnum(std::string_view s) {
  return book_names::ParseIn<MaterialEnum>(book_names::kMaterials, s);
}
constexpr std::optional<TurnDirectionEnum> ParseTurnDirectionEnum(std::string_view s) {
  return book_names::ParseIn<TurnDirectionEnum>(book_names::kDirections, s);
}

// The clip joining two states: lower-numbered state, "To", higher-numbered state, whichever way
// the book moves. Equal states have no clip.
std::optional<AnimationClipName> TransitionClip(StateEnum from, StateEnum to);

}  // namespace glimmer
