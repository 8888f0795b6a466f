/*
 * Parses JSON into shared, read-only values and converts them leniently. Parse makes the document,
 * and each child that a lookup or listing returns shares its ownership. Most text readings go
 * through Utf8 and the numeric ones through Decimal, so those two settle how a value of another
 * kind is read. A missing value passes through every reading without an error, which lets lookups
 * be chained unchecked.
 */
#include "wire/json.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <limits>

#include "wire/numbers.h"

namespace {

// Checked before parsing, so that nothing that walks a document can overflow the stack.
bool NestsTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inString = !inString;
        } else if (inString) {
            // Skips the escaped character, so that the quote in \" does not end the string.
            if (c == '\\') ++i;
        } else if (c == '{' || c == '[') {
            // Brackets inside strings do not count. 64 open levels pass, and the 65th ends the
            // scan.
            if (++depth > Json::MAX_DEPTH) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

std::string_view StringOf(const rapidjson::Value& value) { return {value.GetString(), value.GetStringLength()}; }

std::string NumberText(const rapidjson::Value& number) {
    // Whole numbers are written exactly, digit by digit, where a double would round those beyond
    // 2^53.
    if (number.IsInt64()) return std::to_string(number.GetInt64());
    char text[32];
    return {text, std::to_chars(text, std::end(text), number.GetDouble()).ptr};
}

}  // namespace

Json Json::Parse(std::string_view text) {
    if (text.empty() || NestsTooDeeply(text)) return {};
    auto document = std::make_shared<rapidjson::Document>();
    // The iterative flag keeps the parser itself from recursing with the depth of the text.
    document->Parse<rapidjson::kParseTrailingCommasFlag | rapidjson::kParseIterativeFlag>(text.data(), text.size());
    Json json;
    if (!document->HasParseError()) json.value = std::move(document);
    return json;
}

Json Json::Child(const rapidjson::Value& child) const {
    Json json;
    // Points at the child but shares ownership of the whole document, so the child stays valid
    // after its parent Json is gone.
    json.value = {value, &child};
    return json;
}

bool Json::IsNull() const { return value && value->IsNull(); }
bool Json::IsString() const { return value && value->IsString(); }
bool Json::IsNumber() const { return value && value->IsNumber(); }
bool Json::IsObject() const { return value && value->IsObject(); }
bool Json::IsArray() const { return value && value->IsArray(); }

Json Json::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    // With duplicate keys the first one wins. Elements and Members still give them all.
    for (const auto& member : value->GetObject()) {
        if (StringOf(member.name) == key) return Child(member.value);
    }
    return {};
}

std::vector<Json> Json::Elements() const {
    std::vector<Json> elements;
    if (IsArray()) {
        for (const auto& element : value->GetArray()) elements.push_back(Child(element));
    } else if (IsObject()) {
        for (const auto& member : value->GetObject()) elements.push_back(Child(member.value));
    }
    return elements;
}

std::vector<std::pair<QString, Json>> Json::Members() const {
    std::vector<std::pair<QString, Json>> members;
    if (!IsObject()) return members;
    for (const auto& member : value->GetObject()) members.emplace_back(Child(member.name).Text(), Child(member.value));
    return members;
}

std::string Json::Utf8() const {
    if (!value) return {};
    if (value->IsString()) return std::string(StringOf(*value));
    if (value->IsNumber()) return NumberText(*value);
    if (value->IsBool()) return value->GetBool() ? "true" : "false";
    // An array or object has no text here; Serialize writes those.
    return value->IsNull() ? "null" : "";
}

std::optional<QString> Json::OptionalText() const {
    if (!Exists() || IsNull()) return std::nullopt;
    return Text();
}

int Json::Int() const {
    using Limits = std::numeric_limits<int>;
    const double number = Decimal();
    // The bounds lie one beyond int's range and are excluded, so 2147483647.9 still gives
    // 2147483647, while 2147483648 gives 0. NaN fails both comparisons and gives 0 as well, so the
    // cast never sees a value it cannot hold.
    return number > Limits::min() - 1.0 && number < Limits::max() + 1.0 ? static_cast<int>(number) : 0;
}

double Json::Decimal() const {
    if (IsNumber()) return value->GetDouble();
    return IsString() ? ParseDecimal(StringOf(*value)).value_or(0) : 0;
}

bool Json::Flag() const {
    // Null and a missing value become empty text, hence false. The boolean false arrives as the
    // text "false", and a string of blanks counts as true.
    const QString text = OptionalText().value_or(QString());
    return !text.isEmpty() && text.trimmed().compare(u"false", Qt::CaseInsensitive) != 0;
}

// Going through Utf8 lets a bare number serve as a list of one: 42 gives the single id 42.
std::vector<int> Json::IdList() const { return SplitIntList(Utf8()); }

std::string Json::Serialize() const {
    if (!value) return {};
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    value->Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}
