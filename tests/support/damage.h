// Damaged copies of real JSON texts, for reading code that must refuse them or make the best of them: a value turned
// into another type or an extreme number, a key added, the text cut off.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <iterator>
#include <random>
#include <vector>

inline QString Damage(QString text, std::mt19937& random) {
    static const char* const ODD_VALUES[] = {
        R"("")",      R"("x")",      R"("NaN")", R"("inf")",   "-1",     "0",           "1e308",          "-1e308",
        "2147483648", "1.5",         "true",     "null",       "[]",     "{}",          R"([1,"2",[3]])", R"({"a":{}})",
        R"("p0_0")",  R"("p99_99")", R"("-5")",  R"("1e999")", "[[[]]]", "\"\\u0000\"", R"("a\nb: c")",
    };
    static const QRegularExpression VALUE(
        R"re(:\s*("(?:[^"\\]|\\.)*"|-?[0-9][0-9.eE+-]*|true|false|null|\[[^\[\]]*\]))re");
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };

    std::vector<QRegularExpressionMatch> values;
    for (auto match = VALUE.globalMatch(text); match.hasNext();) values.push_back(match.next());
    // The command of an event is left alone, so that the event still reaches its handler.
    std::erase_if(values, [&](const QRegularExpressionMatch& value) {
        return text.lastIndexOf("\"command\"", value.capturedStart()) == value.capturedStart() - 9;
    });
    if (!values.empty()) {
        const QRegularExpressionMatch& chosen = values[random() % values.size()];
        text.replace(chosen.capturedStart(1), chosen.capturedLength(1), ODD_VALUES[random() % std::size(ODD_VALUES)]);
    }
    if (chance(5)) text.insert(random() % (text.size() + 1), R"(,"unknown":[1,{"deep":[]}])");
    if (chance(10)) text.truncate(random() % (text.size() + 1));
    return text;
}
