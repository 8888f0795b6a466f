/*
 * Answers text lookups, font choice and ordering from one table, that of the current language. The
 * table is built on first use, in English, and replaced whole when the language is set. Tr looks a
 * term up there and then fills in its placeholders.
 */
#include "engine/core/localization.h"

#include <QCollator>
#include <QFile>
#include <QHash>
#include <algorithm>

#include "engine/core/files.h"
#include "wire/json.h"

namespace {

const QString BASE_LANGUAGE = "en";

QString TablePath(const QString& code) { return ":/assets/lang/" + code + ".json"; }

struct Table {
    explicit Table(const QString& code) : code(code) {
        // English is read first and the language's own file over it, so a term that the second
        // file lacks keeps its English text.
        for (const QString& language : {BASE_LANGUAGE, code}) {
            const Json terms = Json::Parse(ReadFile(TablePath(language)).bytes);
            for (const auto& [term, text] : terms.Members()) texts[term] = text.Text();
        }
    }

    QString code;
    QHash<QString, QString> texts;
};

Table& CurrentTable() {
    static Table table(BASE_LANGUAGE);
    return table;
}

}  // namespace

bool Localization::SetLanguage(const QString& code) {
    if (!HasLanguage(code)) return false;
    // The new table is in place before the callback runs, so labels refreshed there already get
    // the new texts.
    CurrentTable() = Table(code);
    if (onLanguageChanged) onLanguageChanged();
    return true;
}

QString Localization::Language() { return CurrentTable().code; }
bool Localization::HasLanguage(const QString& code) { return QFile::exists(TablePath(code)); }
bool Localization::HasTerm(const QString& term) { return CurrentTable().texts.contains(term); }

QString Localization::FontFamily() {
    // Han characters take a different shape in each of these languages.
    static const QHash<QString, QString> families{
        {"zh", "Noto Sans CJK SC"}, {"ja", "Noto Sans CJK JP"}, {"ko", "Noto Sans CJK KR"}};
    return families.value(Language(), "Noto Sans");
}

bool Localization::Precedes(const QString& first, const QString& second) {
    static QHash<QString, QCollator> collators;  // Making one costs far more than a comparison.
    if (!collators.contains(Language())) collators.insert(Language(), QCollator(QLocale(Language())));
    return collators[Language()].compare(first, second) < 0;
}

void Localization::Sort(QStringList& texts) { std::ranges::sort(texts, Precedes); }

QString Tr(const QString& term, std::initializer_list<Placeholder> placeholders) {
    QString text = CurrentTable().texts.value(term, term);
    // One pass from left to right, so that a value that looks like a placeholder stays as it is.
    for (qsizetype at = 0; (at = text.indexOf(u"{[", at)) >= 0;) {
        // In "Hi {[n]}" the mark starts at 3 and "]}" at 6, so 6 + 2 - 3 = 5 characters are taken.
        const QString mark = text.mid(at, text.indexOf(u"]}", at) + 2 - at);
        const auto match = std::ranges::find_if(placeholders, [&](const Placeholder& placeholder) {
            return mark == "{[" + QString(placeholder.name) + "]}";
        });
        if (match == placeholders.end()) {
            // An unknown mark stays in the text. Stepping past its brace keeps the search from
            // finding it again for ever.
            ++at;
            continue;
        }
        text.replace(at, mark.size(), match->value);
        at += match->value.size();
    }
    return text;
}
