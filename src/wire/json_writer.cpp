/*
 * Builds JSON as text, piece by piece, without a document in between. Each value is turned into
 * its written form when it is made, and arrays and objects collect those forms with a comma after
 * each. Only Text adds the brackets and settles whether the last comma stays, so a container can
 * still grow after it has been written out.
 */
#include "wire/json_writer.h"

#include "wire/numbers.h"

namespace {

std::string Enclose(char open, std::string_view items, char close, Closing closing) {
    // Turns "id":7, into "id":7 before closing. Removing from an empty view would be undefined,
    // and an empty container has no comma in either style.
    if (closing == Closing::Plain && !items.empty()) items.remove_suffix(1);
    return open + std::string(items) + close;
}

}  // namespace

std::string EscapeJson(std::string_view text) {
    constexpr std::string_view SPECIAL = "\\\"\n\r\t\b\f";
    constexpr std::string_view SPECIAL_LETTERS = "\\\"nrtbf";
    constexpr std::string_view HEX = "0123456789ABCDEF";

    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // The unsigned code keeps the bytes of multi-byte UTF-8 characters at 0x80 or above, so
        // they pass unchanged.
        if (code >= 0x20 && c != '\\' && c != '"') {
            escaped += c;
        } else if (const size_t special = SPECIAL.find(c); special != SPECIAL.npos) {
            // The two strings run in parallel: a newline is at position 2 in the first, and
            // position 2 in the second holds its letter, n.
            escaped += {'\\', SPECIAL_LETTERS[special]};
        } else {
            escaped += {'\\', 'u', '0', '0', HEX[code >> 4], HEX[code & 0xF]};
        }
    }
    return escaped;
}

JsonValue::JsonValue(double number) : text(FormatThreeDecimals(number)) {}
JsonValue::JsonValue(const JsonArray& array) : text(array.Text()) {}
JsonValue::JsonValue(const JsonObject& object) : text(object.Text()) {}

JsonValue JsonValue::Raw(std::string json) {
    JsonValue value;
    value.text = std::move(json);
    return value;
}

JsonArray& JsonArray::Add(const JsonValue& value) {
    elements.append(value.Text()).push_back(',');
    return *this;
}

std::string JsonArray::Text(Closing closing) const { return Enclose('[', elements, ']', closing); }

JsonObject::JsonObject(std::initializer_list<Member> members) {
    for (const auto& [key, value] : members) Add(key, value);
}

JsonObject& JsonObject::Add(std::string_view key, const JsonValue& value) {
    // A key is escaped like any string. Adding a key twice writes it twice.
    members.append(JsonValue(key).Text()).append(":").append(value.Text()).push_back(',');
    return *this;
}

JsonObject& JsonObject::Append(const JsonObject& more) {
    // Both lists end in a comma or are empty, so they join without a separator.
    members += more.members;
    return *this;
}

std::string JsonObject::Text(Closing closing) const { return Enclose('{', members, '}', closing); }
