// Names kept by a store from before their key left out the presentation selectors.
#include <gmock/gmock.h>

#include <QTemporaryDir>

#include "server/store/store.h"
#include "server/text.h"

using namespace server;

// Writes names under old keys straight into the database, then reopens the store so that it has to
// convert them. Each store is closed by its block before the next opening.
TEST(StoredNames, AreFoundWithOrWithoutTheirSelectorsOnceTheStoreIsOpenedAgain) {
    const QTemporaryDir directory;
    const std::filesystem::path path = directory.path().toStdString();
    // Ana's two names fall together under the new key; the first keeps her name.
    const std::string names[] = {"Gil \U0001F9E9\uFE0F", "Ana \u2764\uFE0F", "Ana \u2764\uFE0E"};
    std::vector<int> ids;
    {
        Store store(path);
        Transaction db(store);
        for (size_t at = 0; at < std::size(names); ++at)
            ids.push_back(db.CreateUser(std::to_string(at), "d" + std::to_string(at)));
        db.Commit();
    }
    {
        Database old(path / "interlock.db");
        for (size_t at = 0; at < std::size(names); ++at) {
            // FoldCase leaves the selectors in, so the two Ana names get different keys here.
            old.Run("UPDATE users SET username = ?, username_key = ? WHERE id = ?", names[at], FoldCase(names[at]),
                    ids[at]);
        }
        const int schema = old.Value<int>("PRAGMA user_version").value();
        // One version lower makes the next opening run the last upgrade step again.
        old.RunScript("PRAGMA user_version = " + std::to_string(schema - 1));
    }

    Store store(path);
    Transaction db(store);
    // A name nobody holds yields the id of a default User, so the comparison fails instead of
    // throwing.
    const auto holder = [&](const std::string& name) { return db.FindUserByName(name).value_or(User{}).id; };
    EXPECT_EQ(holder("Gil \U0001F9E9"), ids[0]);
    EXPECT_EQ(holder(names[0]), ids[0]);
    EXPECT_EQ(holder("Ana \u2764"), ids[1]);
    EXPECT_EQ(holder(names[2]), ids[1]);
}
