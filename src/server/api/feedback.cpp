// What users write to the host. Each message becomes a text file in feedback/.
#include <QString>

#include "server/api/endpoints.h"
#include "server/files.h"

namespace server {
namespace {

// The host will read the file in a terminal, which must not take any of it for a command.
std::string Printable(std::string_view bytes) {
    QString text = QString::fromUtf8(bytes.data(), std::ssize(bytes));
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control && c != '\n' && c != '\t') c = ' ';
    }
    return text.toStdString();
}

JsonObject FileFields(Call& call, std::initializer_list<std::string_view> fields) {
    call.Commit();
    std::string text = "from: " + call.user.username + '\n';
    for (const std::string_view field : fields) text += std::string(field) + ": " + Printable(call.Bytes(field)) + '\n';
    call.AllowFeedback(text.size());
    SaveDatedFile(call.services.dataDirectory / "feedback", ".txt", text);
    return {};
}

}  // namespace

JsonObject RecordFeedback(Call& call) { return FileFields(call, {"email", "feedback", "log"}); }

// The form under a finished puzzle. It alone sends the client id as "id".
JsonObject PuzzleComplete(Call& call) {
    call.Identify("id");
    return FileFields(call, {"title", "time", "name", "email", "state", "comment"});
}

}  // namespace server
