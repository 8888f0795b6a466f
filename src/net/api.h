// The road that every action takes to the service's HTTP API, and the reading of its reply:
//
//     const auto reply = co_await Api::Get("remove_friend", {{"target_user_id", userID}});
//     if (!reply.SucceededOrExplain({{"user_not_a_friend", "Messages/player_not_friend"}}, Fallback::UnknownError)) ...
#pragma once

#include "engine/core/localization.h"
#include "engine/platform/http.h"
#include "wire/json.h"

// What the user is told of a refusal whose code the caller does not list.
struct Fallback {
    enum Kind {
        UnknownError,  // "Messages/unknown_error" and the reply's body.
        ErrorCode,     // "Messages/error" and the code in quotes.
        Term,
    };

    Fallback(Kind kind) : kind(kind) {}
    Fallback(const char* term) : kind(Term), term(term) {}

    Kind kind;
    const char* term = nullptr;
};

struct ApiReply {
    struct KnownCode {
        const char* code;
        const char* term;
    };

    Json operator[](std::string_view key) const { return json[key]; }

    // Only the JSON string "true" counts.
    bool Succeeded() const;
    QString Code() const { return json["message"].Text(); }

    // Each of these shows the reason in the dialog when it gives false.
    bool ParsedOrExplain() const;
    bool SucceededOrExplain(std::initializer_list<KnownCode> codes, Fallback fallback,
                            std::initializer_list<Placeholder> placeholders = {}) const;

    WebResponse web;
    bool arrived = false;  // There is a body to read.
    Json json;
};

struct ApiOptions {
    static constexpr const char* LOG_JSON = "JSON: ";
    static constexpr const char* LOG_RESULT = "Read result from server. JSON: ";

    // Where the client id and the account id go among the fields.
    enum class Identifiers { First, FirstUnlessEmpty, Last, None };

    const char* logPrefix = LOG_JSON;  // Null keeps the body out of the log.
    Identifiers identifiers = Identifiers::First;
    std::function<void(float)> onUploadProgress;
};

// Endpoints go by their bare names: "remove_friend" is script/remove_friend.php.
class Api {
public:
    static TaskOf<ApiReply> Get(const char* endpoint, Form parameters = {}, ApiOptions options = {});
    static TaskOf<ApiReply> Post(const char* endpoint, Form fields = {}, ApiOptions options = {});
    // A multipart post. Here a reply with an error status counts as one that never arrived.
    static TaskOf<ApiReply> Upload(const char* endpoint, Form sections, ApiOptions options = {});
    // A JSON file under the service's address, fetched without the identifiers.
    static TaskOf<ApiReply> GetFile(const QString& path);
};
