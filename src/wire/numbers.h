// The forms that numbers take on the wire. None of them depends on the locale.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Blanks around the number and a sign are allowed.
std::optional<int> ParseInt(std::string_view text);
std::optional<double> ParseDecimal(std::string_view text);

// At most 7 significant digits, with an exponent ("1E-05") below 0.0001 and from 10,000,000 up.
std::string FormatGeneral(double number);
// At most three decimals and no trailing zeros.
std::string FormatThreeDecimals(double number);

// Reads comma-separated ids. Empty parts are dropped, and the first part that is no number ends the list. The
// 1000th part is the whole rest of the text, so a longer list gives its first 999 ids.
std::vector<int> SplitIntList(std::string_view text);
std::string JoinIntList(std::span<const int> ids);
