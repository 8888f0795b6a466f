/*
 * Turns counts, durations and the service's times into short texts. GetDateString() measures an
 * age by the service's clock and words it in the first unit that fits. From a day on it falls back
 * to FormatDate(), which takes off the clock difference before it picks the local day.
 */
#include "pages/formats.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "engine/core/localization.h"
#include "net/catalogue.h"

namespace {

constexpr int MINUTE = 60;

struct AgeUnit {
    int seconds;
    int limit;  // The age at which the next unit takes over.
    const char* term;
    const char* placeholder;
};

constexpr AgeUnit AGE_UNITS[] = {
    {1, 60, "General/seconds_ago", "seconds"},
    {60, 3600, "General/minutes_ago", "minutes"},
    {3600, 86400, "General/hours_ago", "hours"},
};

}  // namespace

int Percent(int count, int total) {
    return total > 0 ? static_cast<int>(std::lrint(static_cast<float>(count) / total * 100)) : 0;
}

QString FormatElapsed(double seconds) {
    // Bounded before the cast, which is undefined for a double beyond int; NaN fails the
    // comparison and gives 0.
    const int whole = seconds > 0 ? static_cast<int>(std::min<double>(seconds, std::numeric_limits<int>::max())) : 0;
    return QString("%1:%2").arg(whole / MINUTE).arg(whole % MINUTE, 2, 10, QChar('0'));
}

QString FormatDate(int serverTime, const Catalogue& catalogue) {
    const QDate date = Catalogue::UnixTimeToDateTime(qint64{serverTime} - catalogue.serverTimeDelta).date();
    return QLocale(Localization::Language()).toString(date, QLocale::ShortFormat);
}

Age GetDateString(int serverTime, const Catalogue& catalogue) {
    const qint64 age = qint64{catalogue.GetCurrentServerTime()} - serverTime;
    for (const AgeUnit& unit : AGE_UNITS) {
        // The table must stay sorted by limit: 150 seconds is past 60 but below 3600, so it reads
        // 2 minutes.
        if (age >= unit.limit) continue;
        // An age of 0, or a negative one when the clocks disagree, reads as 1 second.
        const int count = static_cast<int>(std::max<qint64>(1, age / unit.seconds));
        return {Tr(unit.term, {{unit.placeholder, count}}), unit.seconds};
    }
    return {FormatDate(serverTime, catalogue)};
}
