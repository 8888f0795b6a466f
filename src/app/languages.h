#pragma once

#include <QStringList>

// The languages that the app speaks. Each list is indexed by Languages.
struct LanguageChoice {
    enum Languages { GERMAN, ENGLISH, SPANISH, FRENCH, ITALIAN, PORTUGESE, RUSSIAN, CHINESE, JAPANESE, KOREAN };

    static inline const QStringList languageNames = {
        "Deutsch",      "English", "Español", "Français", "Italiano", "Português do Brasil",
        "Ру́сский язы́к", "中文",    "日本語",  "한국어"};
    // What the "language" preference stores.
    static inline const QStringList languageEnglishNames = {
        "German",   "English", "Spanish", "French", "Italian", "Portugese (Brazil)", "Russian", "Chinese (Simplified)",
        "Japanese", "Korean"};
    // The names of the files in assets/lang.
    static inline const QStringList languageCodes = {"de", "en", "es", "fr", "it", "pt", "ru", "zh", "ja", "ko"};

    Languages curLanguage = ENGLISH;
};
