/*
 * Mixes two colours linearly: amount 0 gives the first, 1 the second, and 0.25 takes alpha from 0
 * to 0.25.
 */
#pragma once

#include <QColor>
#include <cmath>

// Channel by channel, alpha included.
inline QColor Blend(const QColor& from, const QColor& to, double amount) {
    const auto mix = [amount](float start, float end) { return std::lerp(start, end, static_cast<float>(amount)); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}
