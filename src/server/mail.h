#pragma once

#include <filesystem>
#include <string>

namespace server {

struct Mail {
    std::string to;  // Has passed IsEmailAddress.
    std::string subject;
    std::string body;
};

// Hands mail to a sendmail program, or without one leaves it in the outbox directory.
struct Mailer {
    // Throws if the mail was not taken.
    void Send(const Mail& mail) const;

    std::string program;
    std::filesystem::path outbox;
};

}  // namespace server
