// How shares, dates and ages are written on the pages.
#pragma once

#include <QStringList>
#include <optional>

struct Catalogue;

// A half goes to the even neighbour: 1 of 40 is 2 percent. Nothing of nothing is 0.
int Percent(int count, int total);

// The lines of a label. A break after the last would show as an empty line.
inline QString JoinLines(const QStringList& lines) { return lines.join('\n'); }

// Minutes and seconds, without hours: "75:30".
QString FormatElapsed(double seconds);

// A time of the service's as the local date, written short as the current language does: "3/5/24" for 5 March 2024
// in English, "05.03.24" in German.
QString FormatDate(int serverTime, const Catalogue& catalogue);

struct Age {
    QString text;               // "5 minutes ago", or the date once a day has passed.
    std::optional<int> period;  // The seconds after which the text is out of date.
};

Age GetDateString(int serverTime, const Catalogue& catalogue);
