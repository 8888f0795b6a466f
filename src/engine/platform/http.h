// Web requests for tasks. A request is given up when the task that waits for it ends.
#pragma once

#include <QString>
#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/task.h"

class QIODevice;

// One parameter of a query, field of a form or section of a multipart body.
struct FormField {
    FormField(const char* name, QByteArray value) : name(name), value(std::move(value)) {}
    FormField(const char* name, const char* text) : FormField(name, QByteArray(text)) {}
    FormField(const char* name, const QString& text) : FormField(name, text.toUtf8()) {}
    FormField(const char* name, const std::string& text) : FormField(name, QByteArray::fromStdString(text)) {}
    // A flag is written as 1 or 0.
    FormField(const char* name, std::integral auto number) : FormField(name, std::to_string(+number)) {}
    FormField(const char* name, double number);  // At most 7 significant digits.

    static FormField File(const char* name, QByteArray bytes, const char* fileName, const char* contentType);

    QByteArray name;
    QByteArray value;
    QByteArray fileName;
    QByteArray contentType;
};

using Form = std::vector<FormField>;

// "a=1&b=2", with everything but letters, digits and "-._~" percent-encoded.
QByteArray EncodeForm(const Form& form);

struct WebRequest {
    enum class Method { Get, Post, Multipart };

    static constexpr qint64 DEFAULT_MAX_BYTES = 64 << 20;

    QString url;  // Only http and https are fetched.
    Method method = Method::Get;
    Form form;                                    // The query of a GET, else the body.
    std::function<void(float)> onUploadProgress;  // Told the fraction sent, once a frame.
    QIODevice* sink = nullptr;                    // Takes the reply's body as it arrives, in place of memory.
    qint64 maxBytes = DEFAULT_MAX_BYTES;          // A longer reply is a network error.
};

struct WebResponse {
    bool Failed() const { return isNetworkError || isHttpError; }

    bool isNetworkError = false;  // No complete reply arrived.
    bool isHttpError = false;     // One did, with an error status.
    bool isUntrusted = false;     // A network error: the service's certificate is not one that this system trusts.
    int status = 0;               // The reply's status, where one arrived.
    QString error;                // Never holds the address, which may carry credentials.
    QByteArray body;
};

TaskOf<WebResponse> Fetch(WebRequest request);
// Requests sent whose replies have not been taken yet.
int TransfersUnderway();
