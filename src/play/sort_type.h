#pragma once

#include <string_view>

enum class SortType { EDGES, COLOR, SECTION };

// As the "sort" event writes it.
constexpr std::string_view SortTypeName(SortType type) {
    constexpr std::string_view NAMES[] = {"EDGES", "COLOR", "SECTION"};
    return NAMES[static_cast<int>(type)];
}
