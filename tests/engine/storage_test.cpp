/*
 * Covers what the program keeps on disk and the texts it shows: the preferences with a copy of
 * their kept keys, file writes that fail, the masking of log lines, and the language files. Most
 * preference checks save sound values, spoil the file or its copy, load again and compare the
 * values, the log and the bytes. Preferences are shared by the process, so a test loads its own
 * path before it sets anything. The language tests read the program's real texts and sources, and
 * a change to those can fail them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "app/languages.h"
#include "engine/core/files.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "support/captured_log.h"
#include "support/printers.h"
#include "support/small_disk.h"
#include "wire/json.h"

namespace {

// Ids of digits, and two accounts.
const std::vector<Preferences::KeptKey> KEPT = {
    {"clientID", [](const QString& id) { return !id.isEmpty() && !id.contains(QRegularExpression("[^0-9]")); }},
    {"accountID", [](const QString& id) { return id == "abc" || id == "abd"; }},
};

}  // namespace

TEST(Preferences, SurviveARestartAndADamagedFileGivesDefaults) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("preferences.json");
    Preferences::Load(path);
    // Twelve significant digits, so a number written with the common six would not come back
    // equal.
    Preferences::SetDouble("time", 1798307890.25);
    Preferences::SetInt("version_a/1.jpg", 3);
    Preferences::Save();
    // The file can hold ids of an account, so other users of the machine may not read it.
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));

    Preferences::Load(path);
    EXPECT_EQ(Preferences::GetDouble("time"), 1798307890.25);
    EXPECT_EQ(Preferences::GetInt("version_a/1.jpg"), 3);

    // Without its last four bytes the JSON is not closed, so the file gives nothing and the
    // caller's default of -1 comes back.
    ASSERT_TRUE(WriteFile(path, ReadFile(path).bytes.chopped(4)));
    Preferences::Load(path);
    EXPECT_EQ(Preferences::GetInt("version_a/1.jpg", -1), -1);
}

TEST(Preferences, KeepTheKeptKeysThroughAnyDamageToTheFileAndSayWhatWasDamaged) {
    const QTemporaryDir directory;
    const QString path = directory.filePath("preferences.json");
    const QString copy = Preferences::KeptPath(path);
    const auto& kept = KEPT;
    QByteArray noise(600, '\0');
    // The noise is the same on every run. As 7919 % 251 is 138, it starts 0, 138, 25, and it
    // repeats after 251 bytes because 251 is prime.
    for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);

    const struct {
        const char* what;
        std::optional<QByteArray> content;  // None for a deleted file.
        // What follows the name of the file in the log line.
        const char* logged;
        // What the language is after the load. It is not a kept key, so it is lost with an
        // unreadable file and -1, the default asked for, comes back; it stays 3 where the rest of
        // the file could be read.
        int language;
    } damages[] = {
        {"cut off", R"({"accountID": "abc", "clientID": "12)", "does not hold preferences", -1},
        {"random bytes", noise, "does not hold preferences", -1},
        {"empty", "", "is empty", -1},
        {"another type", R"(["abc", "123"])", "does not hold preferences", -1},
        {"a kept value that is not text", R"({"clientID": 123, "language": "3"})",
         "holds an unsound clientID; the copy's is taken", 3},
        {"a kept value that is not sound", R"({"accountID": "", "clientID": "1a3", "language": "3"})",
         "holds an unsound clientID; the copy's is taken", 3},
        {"a kept value that differs", R"({"accountID": "abd", "clientID": "123", "language": "3"})",
         "holds another accountID than its copy; the copy's is taken", 3},
        {"a lost kept value", R"({"clientID": "123", "language": "3"})", "had lost accountID", 3},
        {"deleted", std::nullopt, "is missing", -1},
    };
    for (const auto& [what, content, logged, language] : damages) {
        SCOPED_TRACE(what);
        // With both files gone the load starts from nothing, and the save below writes a sound
        // file and a sound copy. Nothing of the damage before carries over.
        QFile::remove(path);
        QFile::remove(copy);
        Preferences::Load(path, kept);
        Preferences::SetString("clientID", "123");
        Preferences::SetString("accountID", "abc");
        Preferences::SetInt("language", 3);
        Preferences::Save();
        if (content) {
            ASSERT_TRUE(WriteFile(path, *content));
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }

        // Made after the first load, which found no file, so that only the lines about the damage
        // are caught.
        const CapturedLog log;
        Preferences::Load(path, kept);
        EXPECT_TRUE(log.Contains(QString("The preferences file preferences.json ") + logged)) << log.lines.join('\n');
        // The log may name the key that was damaged but not show its value.
        EXPECT_FALSE(log.Contains("123") || log.Contains("abc")) << log.lines.join('\n');
        EXPECT_EQ(Preferences::GetString("clientID"), "123");
        EXPECT_EQ(Preferences::GetString("accountID"), "abc");
        EXPECT_EQ(Preferences::GetInt("language", -1), language);

        // The next save mends the file, and the copy is then no longer needed.
        Preferences::Save();
        // With the copy gone, the id below can come only from the mended file. The load then
        // writes the copy again.
        ASSERT_TRUE(QFile::remove(copy));
        Preferences::Load(path, kept);
        EXPECT_EQ(Preferences::GetString("clientID"), "123");
        EXPECT_TRUE(QFile::exists(copy));
    }

    // A damaged copy is written again from the file.
    ASSERT_TRUE(WriteFile(copy, noise));
    const CapturedLog log;
    Preferences::Load(path, kept);
    EXPECT_TRUE(log.Contains("The copy preferences.kept.json does not hold preferences"));
    // Now the account can come only from the copy, which the load above must have written anew
    // over the noise.
    ASSERT_TRUE(QFile::remove(path));
    Preferences::Load(path, kept);
    EXPECT_EQ(Preferences::GetString("accountID"), "abc");
    EXPECT_FALSE(QFile::permissions(copy) & (QFile::ReadGroup | QFile::ReadOther));

    // An unsound value that no copy mends is dropped, and an unsound copy gives way to a sound file.
    ASSERT_TRUE(WriteFile(path, R"({"accountID": "abc", "clientID": "x"})"));
    // The account is sound in the file and not in the copy, while the client is unsound in the
    // file and absent from the copy. So one value is kept and the other lost.
    ASSERT_TRUE(WriteFile(copy, R"({"accountID": "abx"})"));
    const CapturedLog unsound;
    Preferences::Load(path, kept);
    EXPECT_TRUE(unsound.Contains("holds an unsound clientID, and its copy none, so it is dropped"));
    EXPECT_TRUE(unsound.Contains("The copy preferences.kept.json holds an unsound accountID, which is written again"));
    EXPECT_FALSE(Preferences::HasKey("clientID"));
    EXPECT_EQ(ReadFile(copy).bytes, R"({"accountID":"abc"})");
    // Not one of the two accounts that count as sound, so the copy keeps abc, while the sound
    // client set beside it is taken.
    Preferences::SetString("accountID", "abx");
    Preferences::SetString("clientID", "7");
    Preferences::Save();
    EXPECT_EQ(ReadFile(copy).bytes, R"({"accountID":"abc","clientID":"7"})");

    // A sound value in place of another, as a log-in to another account gives, reaches the copy and outlives a restart.
    Preferences::SetString("accountID", "abd");
    Preferences::Save();
    EXPECT_EQ(ReadFile(copy).bytes, R"({"accountID":"abd","clientID":"7"})");
    Preferences::Load(path, kept);
    EXPECT_EQ(Preferences::GetString("accountID"), "abd");
}

// Each file that is to be replaced while the disk is full stays as it was, and the failure is logged. Once there is
// room again, the next save writes what was changed meanwhile.
TEST(Files, AFullDiskReplacesNoFile) {
    // The disk is one of its own, so that it can be filled without touching any other.
    const SmallDisk disk(256);
    if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
    const QDir directory(disk.Path());
    const QString path = directory.filePath("preferences.json");
    const QString state = directory.filePath("state.json");
    const auto& kept = KEPT;
    Preferences::Load(path, kept);
    Preferences::SetString("clientID", "123");
    Preferences::SetInt("language", 3);
    Preferences::Save();
    ASSERT_TRUE(WriteFile(state, QByteArray(5000, 's')));
    QMap<QString, QByteArray> before;
    for (const QString& name : directory.entryList(QDir::Files))
        before[name] = ReadFile(directory.filePath(name)).bytes;
    // The preferences, their copy and the state.
    ASSERT_EQ(before.size(), 3);

    disk.Fill();
    const CapturedLog log;
    // The language is not kept in the copy, so this failure is about the main file. The account
    // set further down is a kept key, which makes the copy need writing as well.
    Preferences::SetInt("language", 4);
    Preferences::Save();
    EXPECT_TRUE(log.Contains("Could not save the preferences: Could not write preferences.json: No space left"));
    Preferences::SetString("accountID", "abc");
    Preferences::Save();
    EXPECT_TRUE(log.Contains("Could not save the copy of the preferences that matter most")) << log.lines.join('\n');
    const FileResult written = WriteFile(state, QByteArray(9000, 't'));
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.error.contains("No space left on device")) << written.error;
    disk.Empty();
    QMap<QString, QByteArray> after;
    // Names are compared along with bytes, so a file left over from a failed write would show too.
    for (const QString& name : directory.entryList(QDir::Files)) after[name] = ReadFile(directory.filePath(name)).bytes;
    EXPECT_EQ(after, before);

    // Nothing is set again here: the changes whose saves failed must still count as unsaved.
    Preferences::Save();
    Preferences::Load(path, kept);
    EXPECT_EQ(Preferences::GetString("accountID"), "abc");
    EXPECT_EQ(Preferences::GetInt("language"), 4);
}

// A file that cannot take the new bytes' place is left as it was, and no part of the new one stays behind.
TEST(Files, AWriteThatCannotReplaceItsFileLeavesNothingBehind) {
    const QTemporaryDir directory;
    const QDir root(directory.path());
    // A directory that is not empty cannot give way to a file, so the first write fails at the
    // replacing. The second has no directory to write in and fails earlier.
    ASSERT_TRUE(root.mkpath("taken/inside"));
    const struct {
        const char* path;
        const char* error;  // Then the system's reason, in the user's language.
    } failures[] = {
        {"taken", "Could not replace taken: "},
        {"missing/file.json", "Could not create a file beside file.json: "},
    };
    for (const auto& [path, error] : failures) {
        const FileResult written = WriteFile(root.filePath(path), "new");
        EXPECT_FALSE(written) << path;
        // The length shows that some reason follows the fixed part.
        EXPECT_TRUE(written.error.startsWith(error) && written.error.size() > qsizetype(strlen(error)))
            << written.error;
    }
    // Hidden names are listed too, so a temporary file with a leading dot would be found. Nor was
    // the missing directory made.
    EXPECT_EQ(root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"taken"});
    EXPECT_EQ(QDir(root.filePath("taken")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inside"});
}

// A link that the user made stays a link, and the file that it names takes the bytes.
TEST(Files, AWriteThroughALinkKeepsTheLink) {
    const QTemporaryDir directory;
    const QDir root(directory.path());
    ASSERT_TRUE(root.mkpath("elsewhere"));
    ASSERT_TRUE(WriteFile(root.filePath("elsewhere/real.json"), "old"));
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere/real.json"), root.filePath("link.json")));
    ASSERT_TRUE(WriteFile(root.filePath("link.json"), "new"));
    EXPECT_TRUE(QFileInfo(root.filePath("link.json")).isSymLink());
    EXPECT_EQ(ReadFile(root.filePath("elsewhere/real.json")).bytes, "new");
    // The new bytes passed through the directory of the real file without leaving a second file
    // there.
    EXPECT_EQ(QDir(root.filePath("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList{"real.json"});
}

TEST(Log, MasksCredentials) {
    RegisterSecret("0123456789");
    // The first line is masked because the value was registered, the second and third by the names
    // of their fields. An empty value stays empty, and an escaped quote does not end a value. A
    // flag such as created_password, or a name that stands as a value, is left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"id 0123456789!", "id ***!"},
        {"a.php?unique_id=1&account_id=&new_password=p%20w&x=1",
         "a.php?unique_id=***&account_id=&new_password=***&x=1"},
        {R"({"account_id": "a\"b","created_password":"true"})", R"({"account_id": "***","created_password":"true"})"},
        {R"({"message":"incorrect_password"})", R"({"message":"incorrect_password"})"},
    };
    for (const auto& [line, masked] : cases) EXPECT_EQ(MaskSecrets(line), masked);
}

// The value looks like the placeholder itself. It must stand as it was put in, and filling until
// no mark was left would never end.
TEST(Localization, FillsPlaceholdersOnce) {
    EXPECT_EQ(Tr("Messages/rating_rate", {{"app_name", "{[app_name]}"}}), "Would you like to rate {[app_name]}?");
    EXPECT_EQ(Tr("Messages/rating_rate", {{"app_name", 7}}), "Would you like to rate 7?");
}

// Every language that the settings offer gives each English term, in the English order, with the same placeholders.
TEST(Localization, EveryLanguageHasTheTermsAndPlaceholdersOfEnglish) {
    // Members come in the order of the file, which the check of the order below relies on.
    const auto read = [](const QString& code) {
        return Json::Parse(ReadFile(":/assets/lang/" + code + ".json").bytes).Members();
    };
    const auto placeholders = [](const QString& text) {
        // The shortest match, so that two placeholders in one text are found as two and not as one
        // long one.
        static const QRegularExpression mark(R"(\{\[.*?\]\})");
        QStringList found;
        for (const QRegularExpressionMatch& match : mark.globalMatch(text)) found.append(match.captured());
        // Word order differs between languages, so the placeholders may stand in any order, but
        // each must occur as often as in English.
        found.sort();
        return found;
    };
    const auto english = read("en");
    // An English file that could not be read would give no terms, and most checks below would then
    // have nothing to compare.
    ASSERT_GT(english.size(), 100u);
    QStringList englishTerms;
    for (const auto& [term, text] : english) englishTerms.append(term);

    for (const QString& code : LanguageChoice::languageCodes) {
        SCOPED_TRACE(code.toStdString());
        QStringList terms;
        QHash<QString, QString> texts;
        for (const auto& [term, text] : read(code)) {
            terms.append(term);
            texts.insert(term, text.Text());
            EXPECT_TRUE(englishTerms.contains(term)) << "unknown term " << term;
        }
        for (const auto& [term, text] : english) {
            if (!texts.contains(term)) {
                ADD_FAILURE() << "missing " << term;
                continue;
            }
            EXPECT_EQ(placeholders(texts[term]), placeholders(text.Text())) << term;
        }
        // The order is judged only when both sides hold the same terms. A missing or unknown one,
        // reported above, would shift all that follow it.
        const auto [term, englishTerm] = std::ranges::mismatch(terms, englishTerms);
        if (QSet(terms.begin(), terms.end()) == QSet(englishTerms.begin(), englishTerms.end()) && term != terms.end())
            ADD_FAILURE() << *term << " stands where English has " << *englishTerm;
    }
}

// A term written in the code or the scene, outside a comment, has an English text, and so one in every language.
TEST(Localization, EveryTermThatTheCodeNamesHasAnEnglishText) {
    // A whole string in quotes: capitalised words, a slash and a name in lower case, as in
    // Messages/rating_rate. The quotes are outside the group, so the captured text is the term
    // itself.
    static const QRegularExpression TERM(R"re("([A-Z][A-Za-z]*(?: [A-Z][A-Za-z]*)*/[a-z0-9_]+)")re");
    const auto english = Json::Parse(ReadFile(":/assets/lang/en.json").bytes);
    const QDir sources(INTERLOCK_SOURCE_DIR);
    ASSERT_TRUE(sources.exists());
    int named = 0;
    for (QDirIterator file(sources.path(), {"*.cpp", "*.h", "*.qml"}, QDir::Files, QDirIterator::Subdirectories);
         file.hasNext();) {
        const QString path = file.next();
        for (const QString& line : QString::fromUtf8(ReadFile(path).bytes).split('\n')) {
            const QString code = line.section("//", 0, 0);
            for (const QRegularExpressionMatch& match : TERM.globalMatch(code)) {
                ++named;
                EXPECT_TRUE(english[match.captured(1).toStdString()].Exists())
                    << match.captured(1).toStdString() << " in " << path.toStdString();
            }
        }
    }
    // Without this, a scan that found no sources, or a pattern that no longer fits the terms,
    // would pass. A term counts each time it is named.
    EXPECT_GT(named, 300);
}
