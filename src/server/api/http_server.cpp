#include "server/api/http_server.h"

#include <httplib.h>

#include <asio/ip/address.hpp>

#include <QSysInfo>
#include <QUrl>
#include <regex>

#include "server/api/connections.h"
#include "server/api/endpoints.h"
#include "server/api/router.h"
#include "server/files.h"
#include "server/log.h"
#include "server/refusals.h"
#include "server/secrets.h"
#include "voice_wire/names.h"

namespace server {
namespace {

constexpr size_t MAX_FIELDS = 32;
// Bodies are read whole before they are answered, so these bound what all requests in flight hold, charged as their
// bytes arrive: two of the largest pictures from one address, four from all. Forms, such as a saved board, have a
// budget of their own, so that pictures sent slowly hold up nobody's save or log-in.
constexpr uint64_t PICTURE_BYTES_PER_ADDRESS = 2 * MAX_PICTURE_BODY_BYTES;
constexpr uint64_t PICTURE_BYTES_IN_ALL = 4 * MAX_PICTURE_BODY_BYTES;
constexpr uint64_t FORM_BYTES_PER_ADDRESS = 4 * MAX_FORM_BODY_BYTES;
constexpr uint64_t FORM_BYTES_IN_ALL = 32 * MAX_FORM_BODY_BYTES;
constexpr const char* SECONDS_TO_RETRY = "5";

enum Status {
    OK = 200,
    BAD_SYNTAX = 400,
    NOT_FOUND = 404,
    METHOD_NOT_ALLOWED = 405,
    LENGTH_REQUIRED = 411,
    PAYLOAD_TOO_LARGE = 413,
    UNSUPPORTED_MEDIA_TYPE = 415,
    TOO_MANY_REQUESTS = 429,
    INTERNAL_ERROR = 500,
    UNAVAILABLE = 503,
};

enum class Body { Read, Malformed, FromUnknownDevice };

constexpr const char* ENDPOINT_PATH = R"(/script/([a-z_]{1,40})\.php)";

void Send(httplib::Response& response, const Reply& reply) {
    response.status = reply.status;
    // With the charset named, the library does not compress the body, which takes it longer than sending does.
    response.set_content(reply.json, "application/json; charset=utf-8");
}

// A length given twice, or as more than digits (the library would read "+3" or "3 3" as 3), leaves it unsure where
// the body ends and the next request begins.
bool HasSoundLength(const httplib::Request& request) {
    const std::string length = request.get_header_value("Content-Length");
    const size_t given = request.get_header_value_count("Content-Length");
    return given == 0 || (given == 1 && !length.empty() && length.find_first_not_of("0123456789") == length.npos);
}

// The library holds no limit for a body that is chunked, compressed or of unknown length, and reads the body of a post
// that no endpoint takes without asking the budget.
Status Screen(const httplib::Request& request) {
    static const std::regex endpoint(ENDPOINT_PATH);
    if (request.method != "GET" && request.method != "POST") return METHOD_NOT_ALLOWED;
    if (request.method == "POST" && !std::regex_match(request.path, endpoint)) return NOT_FOUND;
    if (request.has_header("Content-Encoding")) return UNSUPPORTED_MEDIA_TYPE;
    if (request.has_header("Transfer-Encoding")) return LENGTH_REQUIRED;
    if (!HasSoundLength(request)) return BAD_SYNTAX;
    return request.method == "POST" && !request.has_header("Content-Length") ? LENGTH_REQUIRED : OK;
}

bool IsKnownDevice(Services& services, std::string_view clientID) {
    return Transaction(services.store).DeviceOwner(Fingerprint(clientID)).has_value();
}

// A file is read only for a known device, where the device comes before it, and into room for the whole body.
Body ReadMultipart(const httplib::ContentReader& reader, Request& request, Services& services, size_t bodyBytes) {
    std::string* field = nullptr;
    bool unknownDevice = false;
    const bool read = reader(
        [&](const httplib::MultipartFormData& part) {
            const auto device = request.fields.find("unique_id");
            unknownDevice =
                !part.filename.empty() && device != request.fields.end() && !IsKnownDevice(services, device->second);
            field = &(request.fields[part.name] = "");
            if (!part.filename.empty()) field->reserve(bodyBytes);
            return request.fields.size() <= MAX_FIELDS && !unknownDevice;
        },
        [&](const char* data, size_t size) {
            if (field) field->append(data, size);
            return field != nullptr;
        });
    return read ? Body::Read : unknownDevice ? Body::FromUnknownDevice : Body::Malformed;
}

Body ReadForm(const httplib::ContentReader& reader, Request& request) {
    std::string body;
    const bool complete = reader([&](const char* data, size_t size) {
        body.append(data, size);
        return true;
    });
    if (!complete || static_cast<size_t>(std::ranges::count(body, '&')) >= MAX_FIELDS) return Body::Malformed;
    httplib::Params fields;
    httplib::detail::parse_query_text(body, fields);
    request.fields.insert(fields.begin(), fields.end());
    return Body::Read;
}

Reply Refuse(Body body) {
    if (body == Body::FromUnknownDevice) return RefusalReply(OK, "user_not_found");
    return RefusalReply(BAD_SYNTAX, BAD_REQUEST);
}

QUrl ServiceUrl(const ServeOptions& options, const std::string& host, int port) {
    QUrl url;
    url.setScheme(options.tlsCertificate.empty() ? "http" : "https");
    url.setHost(QString::fromStdString(host));
    url.setPort(port);
    url.setPath("/");
    return url;
}

QUrl GivenPublicUrl(const ServeOptions& options) {
    return QString::fromStdString(options.publicUrl.ends_with('/') ? options.publicUrl : options.publicUrl + '/');
}

QUrl UrlAsClientSeesIt(const httplib::Request& request, const ServeOptions& options) {
    if (!options.publicUrl.empty()) return GivenPublicUrl(options);
    const QUrl named("//" + QString::fromStdString(request.get_header_value("Host")), QUrl::StrictMode);
    return named.isValid() && !named.host().isEmpty() ? ServiceUrl(options, named.host().toStdString(), named.port())
                                                      : ServiceUrl(options, request.local_addr, request.local_port);
}

Request Translate(const httplib::Request& request, const ServeOptions& options) {
    const QUrl url = UrlAsClientSeesIt(request, options);
    return {.fields = {request.params.begin(), request.params.end()},
            .address = request.remote_addr,
            .baseUrl = url.toEncoded().toStdString(),
            .host = url.host().toStdString()};
}

void RouteEndpoints(httplib::Server& http, Services& services, const ServeOptions& options) {
    http.Get(ENDPOINT_PATH, [&services, options](const httplib::Request& get, httplib::Response& response) {
        Send(response, Answer(services, get.matches[1].str(), Translate(get, options)));
    });
    http.Post(ENDPOINT_PATH, [&services, options](const httplib::Request& post, httplib::Response& response,
                                                  const httplib::ContentReader& reader) {
        const std::string endpoint = post.matches[1];
        const auto bodyBytes = post.get_header_value<uint64_t>("Content-Length");
        if (bodyBytes > MaxBodyBytes(endpoint)) return Send(response, RefusalReply(PAYLOAD_TOO_LARGE, "too_large"));
        // The body has come already, within the budget (RoomFor).
        Request request = Translate(post, options);
        const Body body = post.is_multipart_form_data() ? ReadMultipart(reader, request, services, bodyBytes)
                                                        : ReadForm(reader, request);
        Send(response, body == Body::Read ? Answer(services, endpoint, request) : Refuse(body));
    });
}

Status Busy(httplib::Response& response) {
    response.set_header("Retry-After", SECONDS_TO_RETRY);
    return UNAVAILABLE;
}

// Asks for pictures that do not exist are counted like wrong guesses, since private pictures are found by their ids.
// A picture that exists but cannot be read now, for want of a descriptor say, is not missing.
void SendPicture(Services& services, const std::filesystem::path& file, const std::string& address,
                 httplib::Response& response) {
    const auto refuse = [&](Status status, const char* code) { Send(response, RefusalReply(status, code)); };
    if (services.throttle.IsLockedOut({MISSING_PICTURES, address}, Now())) {
        LogRefusal("too many: missing picture", address);
        response.set_header("Retry-After", std::to_string(MISSING_PICTURES.lockout));
        return refuse(TOO_MANY_REQUESTS, TOO_MANY_ATTEMPTS);
    }
    if (const auto picture = LoadFile(file)) return response.set_content(*picture, "image/jpeg");
    std::error_code error;
    if (std::filesystem::exists(file, error) || error) {
        LogRefusal("busy: a picture cannot be opened", address);
        return refuse(Busy(response), "service_busy");
    }
    if (services.throttle.Admit({{MISSING_PICTURES, address}}, Now())) return refuse(NOT_FOUND, "not_found");
    LogRefusal("too many: missing picture", address);
    refuse(TOO_MANY_REQUESTS, TOO_MANY_ATTEMPTS);
}

void RouteFiles(httplib::Server& http, Services& services) {
    http.Get(R"(/ranks\.json)", [&services](const httplib::Request&, httplib::Response& response) {
        Transaction db(services.store);
        Send(response, {OK, Ranks(db).Text()});
    });
    http.Get(std::string("/") + VOICE_ENDPOINT, [&services](const httplib::Request&, httplib::Response& response) {
        Send(response, {OK, JsonObject{{"port", services.voicePort}}.Text()});
    });
    for (const std::string_view directory : {IMAGES_DIRECTORY, THUMBNAILS_DIRECTORY, LOBBY_DIRECTORY}) {
        // The pattern is all that stands between a request and the file system.
        http.Get('/' + std::string(directory) + R"(/([0-9a-f]{1,32}\.jpg))",
                 [&services, path = services.dataDirectory / directory](const httplib::Request& get,
                                                                        httplib::Response& response) {
                     SendPicture(services, path / get.matches[1].str(), get.remote_addr, response);
                 });
    }
}

// A body is read as it comes, into room charged to the budget that its endpoint draws on; none is read for a request
// that is refused from its head.
BodyRoom RoomFor(BodyBudgets& bodies, const httplib::Request& head) {
    static const std::regex endpoint(ENDPOINT_PATH);
    std::smatch match;
    if (Screen(head) != OK || !std::regex_match(head.path, match, endpoint)) return {};
    if (head.is_multipart_form_data() && head.get_header_value("Content-Type").find("boundary=") == std::string::npos) {
        return {};
    }
    const size_t largest = MaxBodyBytes(match[1].str());
    return {largest > MAX_FORM_BODY_BYTES ? &bodies.pictures : &bodies.forms, largest};
}

void SetLimits(httplib::Server& http) {
    http.set_payload_max_length(MAX_PICTURE_BODY_BYTES);
    http.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // The library would build a copy of the body for every range named, and the app asks for none.
        const_cast<httplib::Request&>(request).ranges.clear();
        const Status status = Screen(request);
        if (status == OK) return httplib::Server::HandlerResponse::Unhandled;
        Send(response, RefusalReply(status, BAD_REQUEST));
        return httplib::Server::HandlerResponse::Handled;
    });
}

void ReportFailure(const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) try {
    std::rethrow_exception(failure);
} catch (const DiskFull& full) {
    // Every write fails alike until the host makes room, and nothing is lost that was confirmed.
    RefusalLog::Shared().Refused("disk full", full.where.string());
    Send(response, RefusalReply(Busy(response), "service_busy"));
} catch (const std::exception& error) {
    Log(request.path, " failed: ", error.what());
    Send(response, RefusalReply(INTERNAL_ERROR, "server_error"));
}

}  // namespace

BodyBudgets::BodyBudgets()
    : pictures(PICTURE_BYTES_PER_ADDRESS, PICTURE_BYTES_IN_ALL), forms(FORM_BYTES_PER_ADDRESS, FORM_BYTES_IN_ALL) {}

HttpServer::HttpServer(Services& services, const ServeOptions& options)
    : front(std::make_unique<Front>(
          FrontSetup{.tlsCertificate = options.tlsCertificate,
                     .tlsKey = options.tlsKey,
                     .roomFor = [this](const httplib::Request& head) { return RoomFor(bodies, head); },
                     .busyReply = RefusalReply(UNAVAILABLE, "service_busy").json,
                     .secondsToRetry = SECONDS_TO_RETRY})) {
    httplib::Server& http = front->Routes();
    SetLimits(http);
    RouteEndpoints(http, services, options);
    RouteFiles(http, services);
    http.set_exception_handler(ReportFailure);
    Listen(options);
}

HttpServer::~HttpServer() = default;

void HttpServer::Listen(const ServeOptions& options) {
    const int port = front->Listen(options.listen, options.httpPort);
    localUrl = ServiceUrl(options, options.listen, port).toString().toStdString();
    const bool allAddresses = asio::ip::make_address(options.listen).is_unspecified();
    const std::string host = allAddresses ? QSysInfo::machineHostName().toStdString() : options.listen;
    publicUrl = (options.publicUrl.empty() ? ServiceUrl(options, host, port) : GivenPublicUrl(options))
                    .toEncoded()
                    .toStdString();
}

void HttpServer::Start() { front->Start(); }

}  // namespace server
