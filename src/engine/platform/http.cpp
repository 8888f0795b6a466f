/*
 * Carries a web request from a coroutine, without blocking the frame. Fetch makes a Transfer,
 * which sends the request and gathers the reply through Qt's signals, and looks once a frame
 * whether it is done. Finish then turns the outcome into a response: a network error, an HTTP
 * error or a success. Bytes go to the request's sink if it has one, else into the response's body.
 */
#include "engine/platform/http.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslError>

#include "wire/numbers.h"

namespace {

constexpr int SILENCE_TIMEOUT_MS = 60'000;
constexpr int FIRST_ERROR_STATUS = 400;

QNetworkAccessManager& Manager() {
    // The application owns the manager and deletes it. The pointer then clears itself, so a later
    // application object gets a new manager rather than a dangling one.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QHttpPart Section(const FormField& field) {
    QHttpPart section;
    QByteArray disposition = "form-data; name=\"" + field.name + '"';
    if (!field.fileName.isEmpty()) disposition += "; filename=\"" + field.fileName + '"';
    section.setRawHeader("Content-Disposition", disposition);
    if (!field.contentType.isEmpty()) section.setRawHeader("Content-Type", field.contentType);
    section.setBody(field.value);
    return section;
}

QNetworkReply* PostMultipart(const QNetworkRequest& head, const Form& form) {
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormField& field : form) body->append(Section(field));
    QNetworkReply* reply = Manager().post(head, body);
    // Qt reads the body while it uploads, so it must live as long as the reply, which now deletes
    // it.
    body->setParent(reply);
    return reply;
}

QNetworkReply* Send(QUrl url, const WebRequest& request) {
    // A GET has no body here, so its fields become the query and replace one already in the
    // address. Without fields, that query stays.
    if (request.method == WebRequest::Method::Get && !request.form.empty()) url.setQuery(EncodeForm(request.form));
    QNetworkRequest head(url);
    // This limits the time without progress, not the whole transfer, so a long download may go on
    // while bytes keep coming.
    head.setTransferTimeout(SILENCE_TIMEOUT_MS);
    if (request.method == WebRequest::Method::Get) return Manager().get(head);
    if (request.method == WebRequest::Method::Multipart) return PostMultipart(head, request.form);
    head.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return Manager().post(head, EncodeForm(request.form));
}

// Qt also reports an error status as an error; these codes are the ones that stand for the connection.
bool IsTransportError(QNetworkReply::NetworkError error) {
    // The codes below ContentAccessDenied are those of the connection and the proxy. A 404 gives
    // ContentNotFoundError, which lies above, and so counts as an HTTP error.
    return (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

// A request in flight.
int transfersUnderway = 0;

class Transfer {
public:
    // The callbacks hold this object's address, so it must stay where it was made until the
    // destructor disconnects them.
    Transfer(const QUrl& url, const WebRequest& request) : request(request), reply(Send(url, request)) {
        ++transfersUnderway;
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { TakeBytes(); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this](qint64 sent, qint64 total) {
            // The total is not positive when it is unknown or there is nothing to send; the last
            // progress then stands.
            if (total > 0) uploadProgress = static_cast<float>(sent) / total;
        });
        // Said before the handshake fails, which then tells no more than that it failed.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [this](const QList<QSslError>& errors) {
            for (const QSslError& error : errors) certificateProblems.append(error.errorString());
        });
    }

    ~Transfer() {
        --transfersUnderway;
        // The reply may already be gone, deleted along with the manager.
        if (!reply) return;
        // Disconnected before the abort, which emits signals at once and would call back into an
        // object being destroyed.
        QObject::disconnect(reply, nullptr, reply, nullptr);
        // A reply that has failed but not yet finished is ended by its failure: aborting it too would report a
        // second failure, which Qt takes for an internal fault.
        if (reply->error() == QNetworkReply::NoError) reply->abort();
        // Left to the event loop, since a reply must not be deleted outright while one of its
        // signals may be under way.
        reply->deleteLater();
    }

    // A failure found here, such as a reply that is too large, ends the wait before Qt has
    // finished.
    bool IsDone() const { return response.isNetworkError || reply->isFinished(); }

    WebResponse Finish() {
        // Takes what arrived since the last signal. That can fail as well, so the check for an
        // error comes after it.
        TakeBytes();
        if (response.isNetworkError) return response;
        // Without an answer from the server there is no such attribute, and the status is 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.status = status;
        if (reply->error() == QNetworkReply::SslHandshakeFailedError && !certificateProblems.isEmpty()) {
            Fail("The certificate is not trusted: " + certificateProblems.join("; "));
            // Set after Fail, which replaces the whole response and would clear it.
            response.isUntrusted = true;
        } else if (status == 0 || IsTransportError(reply->error())) {
            // Qt's message may repeat the address with its query, so that is cut out of the text.
            Fail(reply->errorString().remove(reply->url().toString()));
        } else if (status >= FIRST_ERROR_STATUS) {
            // The body stays, so the caller can still read what the server said about the error.
            response.isHttpError = true;
            response.error = "HTTP status " + QString::number(status);
        }
        return response;
    }

    float uploadProgress = 0;

private:
    void TakeBytes() {
        // An aborted reply is closed and can no longer be read.
        if (!reply->isOpen()) return;
        // Read even after a failure, when the bytes are thrown away.
        const QByteArray bytes = reply->readAll();
        if (response.isNetworkError) return;
        received += bytes.size();
        // Checked before the bytes are stored: exactly maxBytes still passes, and one more fails
        // without reaching the body or the sink.
        if (received > request.maxBytes) {
            Fail("The reply is too large");
        } else if (!request.sink) {
            response.body += bytes;
        } else if (request.sink->write(bytes) != bytes.size()) {
            Fail(request.sink->errorString());
        }
    }

    // Starts the response over, so a partial body is dropped; what a sink was given stays there.
    void Fail(const QString& error) { response = {.isNetworkError = true, .error = error}; }

    // Not a copy: the request must outlive the transfer, as Fetch's parameter does in the
    // coroutine's frame.
    const WebRequest& request;
    QPointer<QNetworkReply> reply;
    WebResponse response;
    qint64 received = 0;
    QStringList certificateProblems;
};

}  // namespace

FormField::FormField(const char* name, double number) : FormField(name, FormatGeneral(number)) {}

FormField FormField::File(const char* name, QByteArray bytes, const char* fileName, const char* contentType) {
    FormField field(name, std::move(bytes));
    field.fileName = fileName;
    field.contentType = contentType;
    return field;
}

QByteArray EncodeForm(const Form& form) {
    QByteArrayList pairs;
    // Names and values are encoded apart from the separators, so "q" with the value "a&b" gives
    // "q=a%26b".
    for (const FormField& field : form) pairs += field.name.toPercentEncoding() + '=' + field.value.toPercentEncoding();
    return pairs.join('&');
}

int TransfersUnderway() { return transfersUnderway; }

TaskOf<WebResponse> Fetch(WebRequest request) {
    const QUrl url(request.url);
    if (url.scheme() != "http" && url.scheme() != "https") {
        co_return WebResponse{.isNetworkError = true, .error = "Not a web address"};
    }
    // Lives in the coroutine's frame, so stopping the task destroys it and aborts the request.
    Transfer transfer(url, request);
    // Waits one frame at the least, and reports the progress before each wait, at first 0.
    do {
        if (request.onUploadProgress) request.onUploadProgress(transfer.uploadProgress);
        co_await NextFrame();
    } while (!transfer.IsDone());
    co_return transfer.Finish();
}
