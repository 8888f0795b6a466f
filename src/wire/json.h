// Reading JSON the way everything on our wire is read: leniently. A missing key, or a value of the wrong kind,
// gives the reading's default, and numbers and flags may come as text.
#pragma once

#include <rapidjson/fwd.h>

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One value of a parsed document, or a missing one. Copies are cheap and keep the document alive.
class Json {
public:
    static constexpr int MAX_DEPTH = 64;

    // Trailing commas are accepted. Gives a missing value if the text does not parse or nests beyond MAX_DEPTH.
    static Json Parse(std::string_view text);
    static Json Parse(const char* text) { return Parse(std::string_view(text)); }
    static Json Parse(const QByteArray& text) { return Parse(std::string_view(text.data(), text.size())); }
    static Json Parse(const QString& text) { return Parse(text.toUtf8()); }

    Json() = default;

    bool Exists() const { return value != nullptr; }
    bool IsNull() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsObject() const;
    bool IsArray() const;

    Json operator[](std::string_view key) const;
    // An array's elements or an object's values, in document order.
    std::vector<Json> Elements() const;
    std::vector<std::pair<QString, Json>> Members() const;

    // A string, or the text of a number, a boolean or null; empty for anything else.
    QString Text() const { return QString::fromStdString(Utf8()); }
    std::string Utf8() const;
    // As Text, but null and a missing value have no text at all.
    std::optional<QString> OptionalText() const;
    // Truncated toward zero; 0 for what is no number or does not fit.
    int Int() const;
    // 0 for what is no number. A text such as "1e999" or "NaN" gives a value that is not finite.
    double Decimal() const;
    // "true" or "false" in any letter case; any other non-empty value is true, even the number 0.
    bool Flag() const;
    // Comma-separated ids, as SplitIntList reads them.
    std::vector<int> IdList() const;

    // The value as compact JSON.
    std::string Serialize() const;

private:
    Json Child(const rapidjson::Value& child) const;

    std::shared_ptr<const rapidjson::Value> value;
};
