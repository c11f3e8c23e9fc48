#pragma once

#include <array>
#include <string_view>

namespace glimmer::content {

// The languages' country codes, in the order of the language list: a package's text bundle holds
// one level-texts asset under each.
inline constexpr std::array<std::string_view, 36> kCountryCodes = {
    "uk", "us", "bd", "br", "cn", "cz", "de", "dk", "es", "fi", "fr", "gr",
    "hi", "hk", "id", "il", "it", "jp", "jw", "kr", "mx", "my", "nl", "no",
    "ph", "pl", "pt", "rs", "ru", "sa", "se", "th", "tr", "ua", "ur", "vn"};

}  // namespace glimmer::content
