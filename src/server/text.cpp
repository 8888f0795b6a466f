#include "server/text.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

#include "wire/user_names.h"

namespace server {
namespace {

constexpr size_t MAX_EMAIL_BYTES = 254;

// A leading U+FEFF is kept as the character that it is, where QString::fromUtf8 would drop it.
QString Decode(std::string_view text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), std::ssize(text)));
}

}  // namespace

bool IsText(std::string_view bytes) {
    return bytes.find('\0') == bytes.npos && QByteArrayView(bytes.data(), std::ssize(bytes)).isValidUtf8();
}

bool HasControlCharacter(std::string_view text) {
    const QString decoded = Decode(text);
    return std::ranges::any_of(decoded, [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

bool HasHiddenCharacter(std::string_view text) { return ::HasHiddenCharacter(Decode(text)); }

size_t CountCharacters(std::string_view text) { return Decode(text).toUcs4().size(); }

std::string Trim(std::string_view text) { return Decode(text).trimmed().toStdString(); }

std::string FoldCase(std::string_view text) {
    return Decode(text).toCaseFolded().normalized(QString::NormalizationForm_C).toStdString();
}

std::string NameKey(std::string_view name) {
    // The joiners, and the selectors of text and emoji presentation, which change nothing after an emoji that is
    // drawn as one anyway.
    constexpr char16_t UNSEEN[] = {u'\u200C', u'\u200D', u'\uFE0E', u'\uFE0F'};
    QString key = Decode(name).toCaseFolded().normalized(QString::NormalizationForm_C);
    for (const char16_t character : UNSEEN) key.remove(QChar(character));
    return key.toStdString();
}

bool IsEmailAddress(std::string_view text) {
    static const QRegularExpression ADDRESS(R"(\A("([^"\\]|\\.)+"|[^\s,;<>@"]+)@[^\s,;<>@"]+\z)");
    return text.size() <= MAX_EMAIL_BYTES && !HasControlCharacter(text) && ADDRESS.match(Decode(text)).hasMatch();
}

}  // namespace server
