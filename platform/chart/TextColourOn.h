#pragma once
#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>

namespace plat {

namespace detail {
// The share of light each 8-bit sRGB value of a channel gives, weighted by the channel's
// part in relative luminance (WCAG 2): one table a channel, made once, so a choice costs
// three look-ups and two additions.
struct Luminance {
    std::array<float, 256> red, green, blue;
    Luminance() {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            red[i] = float(0.2126 * linear);
            green[i] = float(0.7152 * linear);
            blue[i] = float(0.0722 * linear);
        }
    }
};
inline const Luminance& luminanceTables() {
    static const Luminance tables;
    return tables;
}
}  // namespace detail

// Relative luminance of a colour, from 0 (black) to 1 (white).
inline double RelativeLuminance(const QColor& c) {
    const QRgb rgb = c.rgb();
    const detail::Luminance& t = detail::luminanceTables();
    return double(t.red[qRed(rgb)]) + t.green[qGreen(rgb)] + t.blue[qBlue(rgb)];
}

// Contrast ratio of two colours, from 1 (alike) to 21 (black on white).
inline double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever has the higher contrast on the background. The chart and the
// booking editor's slot list both ask here, so a booking's colour carries the same text in
// each. The two contrasts are equal at a luminance of sqrt(1.05 * 0.05) - 0.05 (about
// 0.179), where each is 4.58:1: every background gets at least that. Grey value is no
// guide: it takes pure green (1.4:1 with white) and pure red (4.0:1) for dark.
inline QColor TextColourOn(const QColor& background) {
    // (L + 0.05) / 0.05 against 1.05 / (L + 0.05): black wins when (L + 0.05)^2 > 0.0525.
    const double l = RelativeLuminance(background) + 0.05;
    return l * l > 1.05 * 0.05 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace plat
