/*
 * Carries requests to the service and explains refusals to the player. Every public call ends in
 * Request, which adds the identifiers, waits for the response and parses a body that counts as
 * arrived. The caller then asks the reply whether it succeeded; if not, the reply picks a message
 * by its code and shows it in the dialog.
 */
#include "net/api.h"

#include <span>

#include "app/main.h"
#include "engine/core/log.h"
#include "net/network.h"
#include "ui/requestor.h"

namespace {

using Identifiers = ApiOptions::Identifiers;
using Method = WebRequest::Method;

constexpr int SERVICE_UNAVAILABLE = 503;

QString ScriptPath(const char* endpoint) { return QString("script/%1.php").arg(endpoint); }

// FirstUnlessEmpty drops identifiers without a value, but leaves the caller's own empty fields in
// place.
Form WithIdentifiers(Form form, Identifiers placement) {
    if (placement == Identifiers::None) return form;
    Form identifiers = Network::GetIdentifiers();
    if (placement == Identifiers::FirstUnlessEmpty) {
        std::erase_if(identifiers, [](const FormField& field) { return field.value.isEmpty(); });
    }
    form.insert(placement == Identifiers::Last ? form.end() : form.begin(), identifiers.begin(), identifiers.end());
    return form;
}

// The parameters are taken by value because the coroutine still needs them after its caller's
// arguments are gone.
TaskOf<ApiReply> Request(Method method, QString path, Form form, ApiOptions options) {
    ApiReply reply;
    reply.web = co_await Network::RequestFromWeb({
        .url = Main::baseUrl + path,
        .method = method,
        .form = WithIdentifiers(std::move(form), options.identifiers),
        .onUploadProgress = options.onUploadProgress,
    });
    // A service too busy to read an upload says so, and the player should hear that rather than of their network.
    const bool busy = reply.web.status == SERVICE_UNAVAILABLE;
    // An upload answered by 500 with a body has not arrived, but one answered by 503 has. For Get
    // and Post any body counts, whatever the status.
    reply.arrived = !reply.web.body.isEmpty() && !(method == Method::Multipart && reply.web.isHttpError && !busy);
    if (reply.arrived) {
        // Logged before parsing, so a body that is not valid JSON can still be found in the log.
        if (options.logPrefix) Log(options.logPrefix, reply.web.body);
        reply.json = Json::Parse(reply.web.body);
    }
    co_return reply;
}

QString UnknownErrorText(const ApiReply& reply) {
    // The body is put before the user, so it goes through MaskSecrets first.
    return Tr("Messages/unknown_error") + ' ' + MaskSecrets(QString::fromUtf8(reply.web.body));
}

// Codes that any request may meet.
constexpr ApiReply::KnownCode COMMON_CODES[] = {{"too_many_attempts", "Messages/too_many_attempts"},
                                                {"service_busy", "Messages/service_busy"}};

const char* TermOf(const QString& code, std::span<const ApiReply::KnownCode> codes) {
    for (const auto& known : codes) {
        if (code == known.code) return known.term;
    }
    return nullptr;
}

QString RefusalText(const ApiReply& reply, std::initializer_list<ApiReply::KnownCode> codes, Fallback fallback,
                    std::initializer_list<Placeholder> placeholders) {
    // The caller's list is searched first, so an action can give a common code its own wording.
    const char* term = TermOf(reply.Code(), codes);
    if (!term) term = TermOf(reply.Code(), COMMON_CODES);
    if (term) return Tr(term, placeholders);
    if (fallback.kind == Fallback::Term) return Tr(fallback.term, placeholders);
    if (fallback.kind == Fallback::ErrorCode) return Tr("Messages/error") + " '" + reply.Code() + "'";
    return UnknownErrorText(reply);
}

}  // namespace

bool ApiReply::Succeeded() const { return json["success"].IsString() && json["success"].Utf8() == "true"; }

bool ApiReply::ParsedOrExplain() const {
    if (json.Exists()) return true;
    // A body that arrived but did not parse is shown as an unknown error; without one, the user is
    // asked to check the connection.
    Requestor::ShowMessage(arrived ? UnknownErrorText(*this) : Tr("Messages/cant_connect_please_check"));
    return false;
}

bool ApiReply::SucceededOrExplain(std::initializer_list<KnownCode> codes, Fallback fallback,
                                  std::initializer_list<Placeholder> placeholders) const {
    if (Succeeded()) return true;
    // ParsedOrExplain shows its own message when there is no JSON, so the refusal is added only
    // for a parsed reply and the user sees one dialog, not two.
    if (ParsedOrExplain()) Requestor::ShowMessage(RefusalText(*this, codes, fallback, placeholders));
    return false;
}

TaskOf<ApiReply> Api::Get(const char* endpoint, Form parameters, ApiOptions options) {
    return Request(Method::Get, ScriptPath(endpoint), std::move(parameters), std::move(options));
}

TaskOf<ApiReply> Api::Post(const char* endpoint, Form fields, ApiOptions options) {
    return Request(Method::Post, ScriptPath(endpoint), std::move(fields), std::move(options));
}

TaskOf<ApiReply> Api::Upload(const char* endpoint, Form sections, ApiOptions options) {
    return Request(Method::Multipart, ScriptPath(endpoint), std::move(sections), std::move(options));
}

TaskOf<ApiReply> Api::GetFile(const QString& path) {
    // The path is used as it stands, without the script folder or extension that ScriptPath adds.
    return Request(Method::Get, path, {}, {.identifiers = Identifiers::None});
}
