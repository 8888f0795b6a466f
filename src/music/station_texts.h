#pragma once

#include <QString>
#include <optional>

// "https://www.example.org/" is shown as "example.org".
QString CleanWebAddress(const QString& address);

// "7:05", "1:07:05" or "2d 1:07:05".
QString FormatPlayTime(int seconds);

// Reads the device's number format, and also the decimal point with which ratings are shown.
std::optional<double> ReadTypedDecimal(const QString& text);
