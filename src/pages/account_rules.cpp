/*
 * Holds the checks and the tidying that forms apply to typed addresses, passwords and names.
 */
#include "pages/account_rules.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

constexpr int MIN_PASSWORD_LENGTH = 8;
constexpr int MAX_PASSWORD_LENGTH = 20;
constexpr int MAX_LABEL_LENGTH = 63;

// Empty if the domain has no ASCII form.
QString AsciiDomain(const QString& domain) {
    const bool isAscii = std::ranges::all_of(domain, [](QChar c) { return c.unicode() < 0x80; });
    // An ASCII domain is used as typed. If the conversion fails, the text is empty, splits into
    // one empty label and is refused, as is "a..b".
    const QString ascii = isAscii ? domain : QString::fromLatin1(QUrl::toAce(domain));
    const auto fits = [](const QString& label) { return !label.isEmpty() && label.size() <= MAX_LABEL_LENGTH; };
    return std::ranges::all_of(ascii.split('.'), fits) ? ascii : QString();
}

}  // namespace

bool IsValidEmail(const QString& address) {
    // The match limit bounds the time that a hostile address can take.
    static const QRegularExpression pattern(
        R"re((*LIMIT_MATCH=100000)^)re"
        R"re((?(?=")".+?(?<!\\)"@|[0-9a-z](\.(?!\.)|[-!#$%&'*+/=?^`{}|~\w])*(?<=[0-9a-z])@))re"
        R"re((?(?=\[)\[(\d{1,3}\.){3}\d{1,3}\]|([0-9a-z][-0-9a-z]*\.)+[a-z0-9][-a-z0-9]{0,22}[a-z0-9])\z)re",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

    const qsizetype domainStart = address.indexOf('@') + 1;
    return domainStart > 0 &&
           pattern.match(address.left(domainStart) + AsciiDomain(address.mid(domainStart))).hasMatch();
}

bool HasPasswordLength(const QString& password) {
    // Both limits are included: 8 and 20 pass, 7 and 21 don't.
    return password.size() >= MIN_PASSWORD_LENGTH && password.size() <= MAX_PASSWORD_LENGTH;
}

QString CleanUsername(const QString& typed) {
    // Only runs of spaces are merged; a tab inside the name stays.
    static const QRegularExpression blanks("[ ]{2,}");
    return typed.trimmed().replace(blanks, " ");
}

bool IsRefusedName(const QString& code) { return code == "username_taken" || code == "invalid_username"; }
