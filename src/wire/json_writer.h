// Writing compact JSON with its keys in the order given: JsonObject{{"command", "ping"}, {"id", 7}}.Text()
#pragma once

#include <QString>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

// The texts that the app sends to the game server mostly end in ",}" and ",]".
enum class Closing { Plain, TrailingComma };

// The text of a JSON string, without its quotes.
std::string EscapeJson(std::string_view text);

class JsonArray;
class JsonObject;

// A value in its written form.
class JsonValue {
public:
    JsonValue(bool flag) : text(flag ? "true" : "false") {}
    JsonValue(std::integral auto number) : text(std::to_string(number)) {}
    JsonValue(double number);  // At most three decimals.
    JsonValue(std::string_view string) : text('"' + EscapeJson(string) + '"') {}
    JsonValue(const char* string) : JsonValue(std::string_view(string)) {}
    JsonValue(const std::string& string) : JsonValue(std::string_view(string)) {}
    JsonValue(const QString& string) : JsonValue(string.toStdString()) {}
    JsonValue(const JsonArray& array);
    JsonValue(const JsonObject& object);

    // Text that is JSON already, such as FormatGeneral's.
    static JsonValue Raw(std::string json);

    const std::string& Text() const { return text; }

private:
    JsonValue() = default;

    std::string text;
};

class JsonArray {
public:
    JsonArray& Add(const JsonValue& value);
    std::string Text(Closing closing = Closing::Plain) const;

private:
    std::string elements;  // Each followed by a comma.
};

class JsonObject {
public:
    struct Member {
        std::string_view key;
        JsonValue value;
    };

    JsonObject() = default;
    JsonObject(std::initializer_list<Member> members);

    JsonObject& Add(std::string_view key, const JsonValue& value);
    JsonObject& Append(const JsonObject& more);
    std::string Text(Closing closing = Closing::Plain) const;

private:
    std::string members;  // Each followed by a comma.
};
