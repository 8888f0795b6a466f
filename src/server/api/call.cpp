/*
 * Turns a request's raw fields into checked values, finds out who is asking, and holds the request
 * to the limits on repeated actions. The checked readers take their text from Bytes, and what does
 * not pass ends the request by throwing a Refusal. Identify fills in the user, on which the limits
 * counted by user depend, so it has to run before those. The store is reached through Db, which
 * opens a transaction when there is none, also after Commit or WithoutStore has ended the last
 * one.
 */
#include "server/api/call.h"

#include "server/gate.h"
#include "server/refusals.h"
#include "server/secrets.h"
#include "server/text.h"
#include "wire/numbers.h"

namespace server {
namespace {

// The app sends at most 2000 x 2000.
constexpr int64_t MAX_UPLOADED_PIXELS = 25'000'000;
// A decode of a picture of the largest size (a PNG of 16 bits in four channels) holds about 400 MiB at its height, so
// these bound the memory that decoding takes. Any one address holds at most one of them, so there must be at least two
// for the others.
constexpr int PARALLEL_DECODES = 2;

// Shared by all calls in the process, so the bound holds for them together.
FairGate decoding(PARALLEL_DECODES);

}  // namespace

std::string_view Call::Bytes(std::string_view name) const {
    const auto found = request.fields.find(name);
    // The explicit string_view matters: with a plain "" both branches would become a temporary
    // string, and the view returned would dangle. As it is, the view lasts as long as the
    // request's fields.
    return found == request.fields.end() ? std::string_view("") : found->second;
}

int Call::Int(std::string_view name, int lowest, int highest) const {
    const int number = Found(ParseInt(Bytes(name)), BAD_REQUEST);
    Require(number >= lowest && number <= highest, BAD_REQUEST);
    return number;
}

double Call::Decimal(std::string_view name, double lowest, double highest) const {
    const double number = Found(ParseDecimal(Bytes(name)), BAD_REQUEST);
    // NaN fails both comparisons, so it is refused as well.
    Require(number >= lowest && number <= highest, BAD_REQUEST);
    return number;
}

std::string Call::Text(std::string_view name, size_t minCharacters, size_t maxCharacters) const {
    const std::string_view text = Bytes(name);
    // Bytes gives the same for a missing field and an empty one, hence contains: with a minimum of
    // 0, an empty field passes and a missing one does not.
    Require(request.fields.contains(name) && IsText(text), BAD_REQUEST);
    const size_t length = CountCharacters(text);
    Require(length >= minCharacters && length <= maxCharacters, BAD_REQUEST);
    return std::string(text);
}

std::string Call::EmailAddress(std::string_view name) const {
    const std::string_view address = Bytes(name);
    Require(IsText(address) && IsEmailAddress(address), "invalid_email");
    return std::string(address);
}

Picture Call::UploadedPicture() {
    // Counted before decoding, so a picture that turns out to be invalid uses up the allowance
    // too.
    Admit({{PICTURES_FROM_USER, std::to_string(user.id)}, {PICTURES_FROM_ADDRESS, request.address}});
    return WithoutStore([this] {
        // Waiting for a turn happens here, inside WithoutStore, so that a queue for decoding does
        // not hold a transaction open.
        const FairGate::Place turn(decoding, request.address);
        return Found(PreparePicture(Bytes("imageUpload"), MAX_UPLOADED_PIXELS), "invalid_image");
    });
}

void Call::Identify(std::string_view deviceField) {
    device = Fingerprint(Bytes(deviceField));
    account = Fingerprint(Bytes("account_id"));
    const int deviceOwner = Found(Db().DeviceOwner(device), "user_not_found");
    // The account's owner goes before the device's: with a device of user 7 and an account of user
    // 12, the user is 12. The device must be known even then.
    user = Db().FindUser(Db().AccountOwner(account).value_or(deviceOwner)).value();
}

// The reference is good only until Commit or WithoutStore, which destroy the transaction.
Transaction& Call::Db() { return transaction ? *transaction : transaction.emplace(services.store); }

void Call::Commit() {
    if (transaction) transaction->Commit();
    transaction.reset();
}

void Call::AllowGuess() const {
    if (services.throttle.IsLockedOut({WRONG_GUESSES, request.address}, Now())) RefuseAsThrottled(WRONG_GUESSES.name);
}

void Call::RequireRightGuess(bool right, const char* code) const {
    // Asked again, so that guesses made side by side gain nothing.
    AllowGuess();
    // Recorded before Require, which throws on a wrong guess. Right guesses are not counted.
    if (!right) services.throttle.Record({WRONG_GUESSES, request.address}, Now());
    Require(right, code);
}

void Call::AllowMail(int accountID, std::string_view recipient) const {
    Admit({{MAILS_FOR_ACCOUNT, std::to_string(accountID)},
           {MAILS_TO_RECIPIENT, FoldCase(recipient)},
           {MAILS_FROM_ADDRESS, request.address}});
}

void Call::AllowFeedback(size_t bytes) const {
    const std::string userID = std::to_string(user.id);
    // The size is counted beside the number of messages, so neither many small ones nor a few huge
    // ones get by. The last count names no sender, so everybody shares it.
    Admit({{FEEDBACK_FROM_ADDRESS, request.address},
           {FEEDBACK_BYTES_FROM_ADDRESS, request.address, bytes},
           {FEEDBACK_FROM_USER, userID},
           {FEEDBACK_BYTES_FROM_USER, userID, bytes},
           {FEEDBACK_BYTES_IN_ALL, "", bytes}});
}

void Call::AllowNewUser() const {
    if (services.throttle.Admit({{NEW_USERS, request.address}}, Now())) return;
    LogRefusal("new users", request.address);
    throw Refusal{TOO_MANY_ATTEMPTS};
}

void Call::Admit(std::initializer_list<Throttle::Count> counts) const {
    const Limit* refusedBy = nullptr;
    // refusedBy is read only after a refusal, when the throttle has pointed it at the limit that
    // was reached.
    if (!services.throttle.Admit(counts, Now(), &refusedBy)) RefuseAsThrottled(refusedBy->name);
}

void Call::RefuseAsThrottled(std::string_view limit) const {
    // The limit's name goes to the log alone; the client gets the same code whichever it was.
    LogRefusal("too many: " + std::string(limit), request.address);
    throw Refusal{TOO_MANY_ATTEMPTS};
}

}  // namespace server
