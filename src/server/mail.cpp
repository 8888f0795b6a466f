/*
 * Builds the whole message as text, then blocks the calling thread until a child process has
 * accepted it, or saves the same text as a file.
 */
#include "server/mail.h"

#include <QProcess>
#include <stdexcept>

#include "server/files.h"

namespace server {
namespace {

constexpr int SENDMAIL_TIMEOUT_MILLISECONDS = 20'000;

std::string Compose(const Mail& mail) {
    return "To: " + mail.to + "\nSubject: " + mail.subject +
           "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n" +
           mail.body;
}

}  // namespace

void Mailer::Send(const Mail& mail) const {
    if (program.empty()) return SaveDatedFile(outbox, ".eml", Compose(mail));

    QProcess sendmail;
    sendmail.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -i a line holding a lone dot does not end the mail; after -- an address is never read
    // as an option.
    sendmail.start(QString::fromStdString(program), {"-i", "--", QString::fromStdString(mail.to)});
    sendmail.write(QByteArray::fromStdString(Compose(mail)));
    // The program reads until its input ends, so without this the wait would run out.
    sendmail.closeWriteChannel();
    if (!sendmail.waitForFinished(SENDMAIL_TIMEOUT_MILLISECONDS) || sendmail.exitStatus() != QProcess::NormalExit ||
        sendmail.exitCode() != 0) {
        throw std::runtime_error(program + " did not take a mail");
    }
}

}  // namespace server
