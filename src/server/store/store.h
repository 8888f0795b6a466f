// Everything the server remembers, and the only place with SQL.
//
// There is one connection, and a transaction has it to itself. That is ample for a club, and it means that what a
// request has checked still holds when it writes. Slow work (hashing, decoding, mail) is done between transactions.
#pragma once

#include <mutex>

#include "server/store/database.h"
#include "server/store/records.h"

namespace server {

Time Now();

class Store {
public:
    // Creates the database or brings its schema up to date.
    explicit Store(const std::filesystem::path& dataDirectory);

private:
    friend class Transaction;

    std::mutex mutex;
    Database database;
};

// Rolls back unless committed. Client ids and account ids are given as their hashes.
class Transaction {
public:
    explicit Transaction(Store& store, Time now = Now());
    ~Transaction();
    void Commit();

    const Time now;

    // users.cpp
    int CreateUser(const std::string& username, const std::string& device);
    std::optional<User> FindUser(int id);
    std::optional<User> FindUserByName(const std::string& username);
    void UpdateUser(const User& user);
    std::string AdminEmail();
    std::optional<int> DeviceOwner(const std::string& device);
    // The user that the device's last bootstrap was answered as.
    std::optional<int> DeviceSession(const std::string& device);
    void SetDeviceSession(const std::string& device, int userID);
    std::optional<int> AccountOwner(const std::string& account);
    void AddAccount(const std::string& account, int userID);
    // Returns the devices that lose the user by it.
    std::vector<std::string> RevokeAccounts(int userID, const std::string& keptAccount, const std::string& keptDevice);
    std::vector<int> Friends(int userID);
    void AddFriend(int userID, int friendID);
    bool RemoveFriend(int userID, int friendID);

    // counters.cpp
    enum class Period { ThisMonth, AllTime };
    void AddToCounter(int userID, Counter counter, int amount);
    int CounterValue(int userID, Counter counter, Period period);
    std::vector<Rank> Ranks(Counter counter, Period period, int limit);

    // puzzles.cpp
    int LibraryVersion();
    void RaiseLibraryVersion();
    std::vector<std::string> Tags();  // tag 1 first
    int FindOrAddTag(const std::string& name);
    bool LibraryHasPicture(const std::string& fingerprint);
    int NextLibraryID();
    void AddPuzzle(const Puzzle& puzzle, const std::string& fingerprint = {});
    void RemovePuzzle(int id);
    std::optional<Puzzle> FindPuzzle(int id);
    std::vector<Puzzle> Library();
    // The user's own, and those of the instances that the user plays or is invited to.
    std::vector<Puzzle> CustomPuzzlesKnownTo(int userID);

    // instances.cpp
    int CreateInstance(const Instance& instance);
    std::optional<Instance> FindInstance(int id);
    std::optional<Instance> FindInstanceByCode(const std::string& code);
    std::vector<Instance> InstancesOf(int userID, Role role);
    std::vector<Instance> OpenInstancesFor(int userID, int limit);
    void SetRole(int instanceID, int userID, Role role);
    void HideInstance(int instanceID, int userID);
    std::vector<int> HiddenInstances(int userID);
    void UpdateProgress(const Instance& instance);
    std::string BoardState(int instanceID);
    void SetBoardState(int instanceID, const std::string& state);
    // What the instance's board takes.
    int64_t BoardBytes(int instanceID);
    // What the boards of the host's other instances take.
    int64_t BoardBytesBeside(const Instance& instance);

    // workshops.cpp
    int CreateWorkshop(const std::string& title, int host, const std::string& code);
    std::optional<Workshop> FindWorkshop(int id);
    std::optional<Workshop> FindWorkshopByCode(const std::string& code);
    std::vector<Workshop> WorkshopsOf(int userID);
    void UpdateLobby(const Workshop& workshop);
    void AddWorkshopMember(int workshopID, int userID);
    void AddWorkshopImage(int workshopID, const std::string& url);
    int CountLobbyImagesOfHost(int host);
    void RemoveWorkshopImage(int workshopID, const std::string& url);
    void AddRoom(int workshopID, int instanceID);
    void AssignRoom(int workshopID, int userID, int instanceID);

private:
    std::vector<Puzzle> Puzzles(const std::vector<int>& ids);
    std::vector<Instance> Instances(const std::vector<int>& ids);

    std::unique_lock<std::mutex> lock;
    Database& db;
    bool committed = false;
};

}  // namespace server
