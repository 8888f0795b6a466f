/*
 * Reads and writes numbers and lists of ids through std::from_chars and std::to_chars. Both
 * parsers first strip the text with Bare and then insist that the whole rest is a number.
 * SplitIntList builds on ParseInt, so blanks around an id are allowed there too.
 */
#include "wire/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr size_t MAX_LIST_PARTS = 1000;
constexpr int GENERAL_DIGITS = 7;

// What std::from_chars does not take itself: the blanks and a plus sign.
std::string_view Bare(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n\v\f";
    // For text that is all blanks the search gives npos, which min turns into the full size.
    text.remove_prefix(std::min(text.find_first_not_of(BLANKS), text.size()));
    // If nothing is left, npos + 1 wraps to 0 and the result is empty.
    text = text.substr(0, text.find_last_not_of(BLANKS) + 1);
    // The plus stays in "+-5", so that from_chars refuses it instead of reading -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    text = Bare(text);
    int number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // Text after the number, as in "12px", gives nothing, and so does a number too large for int.
    if (error != std::errc() || end != text.end()) return std::nullopt;
    return number;
}

std::optional<double> ParseDecimal(std::string_view text) {
    text = Bare(text);
    double number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    if (error == std::errc::invalid_argument || end != text.end()) return std::nullopt;
    // A well-formed number outside double's range gives NaN, not nothing, so callers must expect a
    // value that is not finite.
    return error == std::errc() ? number : std::nan("");
}

std::string FormatGeneral(double number) {
    // Negative zero equals 0 as well, so it loses its sign here.
    if (number == 0) return "0";
    char buffer[32];
    std::string text(buffer,
                     std::to_chars(buffer, std::end(buffer), number, std::chars_format::general, GENERAL_DIGITS).ptr);
    std::ranges::replace(text, 'e', 'E');
    return text;
}

std::string FormatThreeDecimals(double number) {
    if (!std::isfinite(number)) return "0";
    char buffer[320];  // The largest double has 309 digits before the point.
    std::string text(buffer, std::to_chars(buffer, std::end(buffer), number, std::chars_format::fixed, 3).ptr);
    // Three decimals are always written, so only zeros after the point are cut: 10.000 becomes
    // "10." and then "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    // A small negative number such as -0.0001 is rounded to "-0.000" and cut down to "-0".
    return text == "-0" ? "0" : text;
}

std::vector<int> SplitIntList(std::string_view text) {
    std::vector<int> ids;
    for (size_t start = 0; (start = text.find_first_not_of(',', start)) != text.npos;) {
        const bool isLastPart = ids.size() + 1 == MAX_LIST_PARTS;
        // With 999 ids read, the rest is taken as one part; if it still holds a comma, ParseInt
        // refuses it.
        const size_t end = isLastPart ? text.size() : std::min(text.find(',', start), text.size());
        const auto id = ParseInt(text.substr(start, end - start));
        // "3,,5,x,7" gives 3 and 5: the empty part is skipped, and x ends the list before 7.
        if (!id) break;
        ids.push_back(*id);
        start = end;
    }
    return ids;
}

std::string JoinIntList(std::span<const int> ids) {
    std::string text;
    for (const int id : ids) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    return text;
}
