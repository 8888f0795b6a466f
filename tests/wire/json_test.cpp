/*
 * Pins down how values, whole documents, numbers and id lists are read from and written to text.
 * Tables of cases hold many of the expectations, and written output is fed back to the readers to
 * check that the two agree.
 */
#include "wire/json.h"

#include <gtest/gtest.h>

#include <numeric>

#include "wire/json_writer.h"
#include "wire/numbers.h"

TEST(Json, ReadsEveryKindOfValueLeniently) {
    // Text, integer and flag are three readings of one value. 1e30 doesn't fit an int and gives 0,
    // yet its flag is true, and even a plain 0 counts as true.
    const struct {
        const char* value;
        const char* text;
        int integer;
        bool flag;
    } cases[] = {
        {R"("7")", "7", 7, true},
        {R"(" -7.9 ")", " -7.9 ", -7, true},
        {"7.5", "7.5", 7, true},
        {R"("+1e2")", "+1e2", 100, true},
        {"0", "0", 0, true},
        {R"("abc")", "abc", 0, true},
        {R"(" FALSE")", " FALSE", 0, false},
        {"true", "true", 0, true},
        {"false", "false", 0, false},
        {"null", "null", 0, false},
        {R"("")", "", 0, false},
        {"[1,]", "", 0, false},
        {"1e30", "1e+30", 0, true},
        {R"("NaN")", "NaN", 0, true},
    };
    for (const auto& [value, text, integer, flag] : cases) {
        // The comma before the closing brace makes every row test a trailing comma too.
        const Json read = Json::Parse(std::string(R"({"key":)") + value + ",}")["key"];
        EXPECT_EQ(read.Utf8(), text) << value;
        EXPECT_EQ(read.Int(), integer) << value;
        EXPECT_EQ(read.Flag(), flag) << value;
    }
    EXPECT_FALSE(Json::Parse("{}")["missing"]["deeper"].OptionalText());
    EXPECT_EQ(Json::Parse("[1798307890.5]").Elements()[0].Decimal(), 1798307890.5);
}

TEST(Json, RefusesBrokenAndBottomlessTexts) {
    const std::string cases[] = {"", "{", R"({"a":1} x)", std::string(100000, '[') + std::string(100000, ']')};
    for (const auto& text : cases) EXPECT_FALSE(Json::Parse(text).Exists()) << text.substr(0, 20);
    // The escaped quote and the 100 brackets lie inside one string, so they must not count as
    // nesting.
    EXPECT_TRUE(Json::Parse(R"(["\")" + std::string(100, '[') + R"("])").Exists());
}

TEST(Json, WritesKeysInOrderWithEscapes) {
    const JsonObject object{{"z", "a\"\\\n\x1Fé"}, {"a", 1.2004}, {"list", JsonArray().Add(true).Add(-3)}};
    EXPECT_EQ(object.Text(), R"({"z":"a\"\\\n\u001Fé","a":1.2,"list":[true,-3]})");
    EXPECT_TRUE(object.Text(Closing::TrailingComma).ends_with("],}"));
    EXPECT_EQ(Json::Parse(object.Text(Closing::TrailingComma)).Serialize(), object.Text());
}

TEST(Numbers, TakeTheGeneralForm) {
    // Seven significant digits are kept, so 9999999 stays plain while 1e7 takes an exponent. 0.1f
    // widened to double is slightly above 0.1 and still comes out as 0.1.
    const std::pair<double, const char*> cases[] = {{0.1f, "0.1"},      {-1.23456789, "-1.234568"}, {0.0001, "0.0001"},
                                                    {0.00001, "1E-05"}, {9999999, "9999999"},       {1e7, "1E+07"},
                                                    {-0.0, "0"}};
    for (const auto& [number, text] : cases) EXPECT_EQ(FormatGeneral(number), text);
}

TEST(Numbers, IdListsEndAtTheFirstBadPart) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"12,,13", {12, 13}}, {",5,", {5}}, {"4,x,6", {4}}, {" -1 ,+2", {-1, 2}}, {"", {}}};
    for (const auto& [text, ids] : cases) EXPECT_EQ(SplitIntList(text), ids) << text;

    std::vector<int> ids(1001);
    std::iota(ids.begin(), ids.end(), 1);
    // One id too many costs two: 1001 ids give 999 back, as if the thousandth part were the
    // undivided rest "1000,1001" and so a bad one. Exactly 1000 come back whole.
    EXPECT_EQ(SplitIntList(JoinIntList(ids)).size(), 999u);
    ids.pop_back();
    EXPECT_EQ(SplitIntList(JoinIntList(ids)), ids);
}
