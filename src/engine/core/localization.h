// Every text that the user reads is a term ("General/okay"), looked up in assets/lang/<code>.json.
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class Localization {
public:
    // Codes are those of the files: "en", "de", "pt". An unknown one changes nothing and gives false.
    static bool SetLanguage(const QString& code);
    static QString Language();
    static bool HasLanguage(const QString& code);
    static bool HasTerm(const QString& term);
    // The font family for texts in the current language; the scene's Theme chooses the same.
    static QString FontFamily();

    // These order texts as the current language does.
    static bool Precedes(const QString& first, const QString& second);
    static void Sort(QStringList& texts);

    // Lets the scene refresh its fixed labels.
    static inline std::function<void()> onLanguageChanged;
};

// Stands for "{[name]}" in a term's text.
struct Placeholder {
    Placeholder(const char* name, QString value) : name(name), value(std::move(value)) {}
    Placeholder(const char* name, int value) : name(name), value(QString::number(value)) {}

    const char* name;
    QString value;
};

// The term's text in the current language, else in English, else the term itself.
QString Tr(const QString& term, std::initializer_list<Placeholder> placeholders = {});
