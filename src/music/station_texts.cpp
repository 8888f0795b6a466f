/*
 * Stateless helpers that shorten station data for display and read typed decimals.
 */
#include "music/station_texts.h"

#include <QLocale>
#include <QTime>
#include <chrono>
#include <cmath>

QString CleanWebAddress(const QString& address) {
    QString text = address.trimmed();
    if (text.contains("//")) text = text.section("//", 1);
    text.remove("www.", Qt::CaseInsensitive);
    if (text.endsWith('/')) text.chop(1);
    return text;
}

QString FormatPlayTime(int seconds) {
    const std::chrono::seconds played(seconds);
    const auto days = std::chrono::floor<std::chrono::days>(played);
    // QTime holds less than a day, so whole days come off first: 176825 seconds are 2 days and
    // 4025 seconds, shown as "2d 1:07:05".
    const QTime time = QTime(0, 0).addSecs(static_cast<int>((played - days).count()));
    if (days.count() > 0) return QString("%1d %2").arg(days.count()).arg(time.toString("H:mm:ss"));
    return time.toString(time.hour() > 0 ? "H:mm:ss" : "m:ss");
}

std::optional<double> ReadTypedDecimal(const QString& text) {
    // With a decimal comma, "4,5" is read in the first round and "4.5" in the second.
    for (QLocale locale : {QLocale(), QLocale::c()}) {
        // Where a point groups thousands, "4.500" would be far more than five.
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool isNumber = false;
        const double number = locale.toDouble(text, &isNumber);
        if (isNumber && std::isfinite(number)) return number;
    }
    return std::nullopt;
}
