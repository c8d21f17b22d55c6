#include <gtest/gtest.h>

#include <QColor>

#include "TextColourOn.h"

using plat::ContrastRatio;
using plat::TextColourOn;

namespace {
constexpr double kReadable = 4.5;  // the least contrast for body text (WCAG AA)
}  // namespace

// Every colour a bar or a row may take, sampled every 5 of each 0..255 channel, and the
// greys one by one: the ink chosen reads at 4.5:1 or better, and is never the worse one.
TEST(TextColourOn, EveryColourOfASweepCarriesTextOfAtLeast4_5To1) {
    const QColor black(Qt::black), white(Qt::white);
    auto check = [&](const QColor& back) {
        const QColor ink = TextColourOn(back);
        const double chosen = ContrastRatio(ink, back);
        const double other = ContrastRatio(ink == black ? white : black, back);
        EXPECT_GE(chosen, kReadable) << back.name().toStdString();
        EXPECT_GE(chosen, other) << back.name().toStdString();
        return chosen >= kReadable && chosen >= other;
    };
    for (int r = 0; r <= 255; r += 5)
        for (int g = 0; g <= 255; g += 5)
            for (int b = 0; b <= 255; b += 5)
                if (!check(QColor(r, g, b))) return;  // one failure tells enough
    for (int v = 0; v <= 255; ++v)
        if (!check(QColor(v, v, v))) return;
}

TEST(TextColourOn, ContrastRunsFromOneForLikeColoursTo21ForBlackOnWhite) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-4);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-4);
    EXPECT_NEAR(ContrastRatio(QColor(0, 255, 0), QColor(0, 255, 0)), 1.0, 1e-9);
    // White on pure green, as the grey value used to choose it.
    EXPECT_NEAR(ContrastRatio(Qt::white, QColor(0, 255, 0)), 1.37, 0.01);
}
