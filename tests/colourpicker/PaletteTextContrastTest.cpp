#include <gtest/gtest.h>

#include "CTintoraCtrl.h"
#include "OleColor.h"
#include "TextColourOn.h"

// A colour picked from the palette becomes a type's colour, and so the background of its
// bars on the chart and of its rows in the booking editor: text on each reads at 4.5:1 or
// better.
TEST(PaletteTextContrast, EveryPaletteColourCarriesTextOfAtLeast4_5To1) {
    for (size_t cell = 0; cell < CTintoraCtrl::kDefaultPalette.size(); ++cell) {
        const QColor back = plat::OleToQColor(CTintoraCtrl::kDefaultPalette[cell]);
        EXPECT_GE(plat::ContrastRatio(plat::TextColourOn(back), back), 4.5)
            << "cell " << cell << " " << back.name().toStdString();
    }
}
