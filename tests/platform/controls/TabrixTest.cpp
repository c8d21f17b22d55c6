/*
 * Drives Tabrix, a list control holding a QTableView, through its public calls, mouse clicks and
 * key presses. The fixture gives each test a shown list of three columns. Rows count from 0 and
 * columns from 1, and reads outside them give empty values. A selection set from code moves
 * silently, while a user's click or Enter reports ItemClick with row and column, and a double
 * click reports DblClick. Other tests cover each row's hidden number, text and colour, the ink
 * picked for a coloured row, check columns with a locked mark, Tab moving focus, and the title.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "Tabrix.h"

using plat::Tabrix;

namespace {

// A list of three columns, shown, as the booking dialogs make them.
class TabrixTest : public ::testing::Test {
protected:
    // Shown so the view is laid out, which lets cellRect give real positions for the mouse tests.
    void SetUp() override {
        list.resize(400, 300);
        list.addColumn("Time", 90);
        list.addColumn("Booking", 120);
        list.addColumn("Customer", 120);
        list.show();
    }
    // Row and column of each ItemClick, as "row,column".
    QStringList clicks(QSignalSpy& spy) {
        QStringList out;
        // ItemClick carries the row first and the column second.
        for (const auto& args : spy)
            out << QString("%1,%2").arg(args[0].toInt()).arg(args[1].toInt());
        return out;
    }
    Tabrix list;
};

}  // namespace

TEST_F(TabrixTest, RowsCountFromZeroAndColumnsFromOne) {
    EXPECT_EQ(list.addRow({"09:00 am", "Visit", "Smith"}), 0);
    // The text form splits the row at each semicolon.
    EXPECT_EQ(list.addRowText("09:15 am;~;~"), 1);
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.columnHeading(1), "Time");
    EXPECT_EQ(list.cellText(0, 1), "09:00 am");
    EXPECT_EQ(list.cellText(0, 3), "Smith");
    EXPECT_EQ(list.cellText(1, 2), "~");
    // Outside the rows and columns: empty, never a neighbour's text.
    for (auto [row, col] : {std::pair{0, 0}, {0, 4}, {2, 1}, {-1, 1}})
        EXPECT_EQ(list.cellText(row, col), "") << row << "," << col;
}

TEST_F(TabrixTest, ASemicolonInACellStaysThereWhenTheRowIsHandedAsCells) {
    list.addRow({"10:00 am", "Check; long", "Smith"});
    // This text makes four cells for three columns, and the blank after the second semicolon is
    // kept.
    list.addRowText("10:00 am;Check; long;Smith");
    EXPECT_EQ(list.cellText(0, 2), "Check; long");
    EXPECT_EQ(list.cellText(0, 3), "Smith");
    // The text form divides at every ";", as its callers know.
    EXPECT_EQ(list.cellText(1, 2), "Check");
    EXPECT_EQ(list.cellText(1, 3), " long");
    // Two semicolons make three empty cells.
    list.addRowText(";;");
    EXPECT_EQ(list.cellText(2, 1), "");
    EXPECT_EQ(list.cellText(2, 3), "");
}

TEST_F(TabrixTest, EachRowKeepsItsNumberHiddenTextAndColour) {
    list.addRow({"a"});
    list.addRow({"b"});
    // A new row holds data 0, no text and white.
    EXPECT_EQ(list.rowData(0), 0);
    EXPECT_EQ(list.rowText(0), "");
    EXPECT_EQ(list.rowColor(0), Tabrix::kWhite);
    list.setRowData(1, -123456789);
    list.setRowText(1, "570");
    list.setRowColor(1, 0x8000000F);  // a system colour is kept as given
    EXPECT_EQ(list.rowData(1), -123456789);
    EXPECT_EQ(list.rowText(1), "570");
    EXPECT_EQ(list.rowColor(1), 0x8000000Fu);
    EXPECT_EQ(list.rowData(0), 0);
    // A row that is not there keeps nothing and reads as empty.
    list.setRowData(5, 7);
    list.setRowText(-1, "x");
    EXPECT_EQ(list.rowData(5), 0);
    EXPECT_EQ(list.rowText(-1), "");
}

// As the chart's bars: by contrast, so pure green and pure red take black, pure blue white.
TEST_F(TabrixTest, ARowsTextIsBlackOrWhiteWhicheverReadsOnItsColourAsOnTheChart) {
    const struct {
        const char* name;
        uint32_t colour;  // 0x00BBGGRR
        Qt::GlobalColor text;
    } cases[] = {
        {"pure blue", 0xFF0000, Qt::white},  {"pure red", 0x0000FF, Qt::black},
        {"pure green", 0x00FF00, Qt::black}, {"black", 0x000000, Qt::white},
        {"yellow", 0x00FFFF, Qt::black},     {"white", 0xFFFFFF, Qt::black},
    };
    // The ink is read from the view's model, as the Qt::ForegroundRole of the row's first cell.
    const QAbstractItemModel* rows = list.findChild<QTableView*>()->model();
    for (const auto& c : cases) {
        const int row = list.addRow({c.name});
        list.setRowColor(row, c.colour);
        EXPECT_EQ(rows->index(row, 0).data(Qt::ForegroundRole).value<QColor>().name(),
                  QColor(c.text).name())
            << c.name;
    }
}

TEST_F(TabrixTest, SelectingFromCodeRaisesNothingAndRemovingTheRowsClearsIt) {
    // The spy starts before any row, so an ItemClick from any code-driven selection below would be
    // counted.
    QSignalSpy items(&list, &Tabrix::ItemClick);
    for (int i = 0; i < 40; ++i) list.addRow({QString::number(i)});
    EXPECT_EQ(list.selectedRow(), Tabrix::kNoRow);
    list.setSelectedRow(3);
    EXPECT_EQ(list.selectedRow(), 3);
    list.setCurrentRow(39);
    EXPECT_EQ(list.selectedRow(), 39);
    // Forty rows do not fit in 300 pixels, so this shows that setCurrentRow scrolled row 39 into
    // the viewport.
    EXPECT_TRUE(list.viewport()->rect().intersects(list.cellRect(39, 1)));  // scrolled to it
    // Row 40 is past the last, so the selection is cleared to kNoRow.
    list.setSelectedRow(40);
    EXPECT_EQ(list.selectedRow(), Tabrix::kNoRow);
    list.setSelectedRow(2);
    list.clearRows();
    EXPECT_EQ(list.selectedRow(), Tabrix::kNoRow);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(items.count(), 0);
}

TEST_F(TabrixTest, TheUsersClickSelectsTheRowAndReportsRowAndColumn) {
    for (int i = 0; i < 5; ++i) list.addRow({QString::number(i), "x", "y"});
    QSignalSpy items(&list, &Tabrix::ItemClick);
    QSignalSpy doubles(&list, &Tabrix::DblClick);
    // A click at the centre of row 2, column 3 reports "2,3" and selects the row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellRect(2, 3).center());
    EXPECT_EQ(clicks(items), QStringList{"2,3"});
    EXPECT_EQ(list.selectedRow(), 2);
    const QPoint fifth = list.cellRect(4, 1).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, fifth);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, fifth);
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].toInt(), 4);
    EXPECT_EQ(doubles[0][1].toInt(), 1);
    EXPECT_EQ(list.selectedRow(), 4);
    // Below the last row there is nothing to click.
    items.clear();
    // Five rows fill only the top of the viewport, so a point near its bottom hits no row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(5, list.viewport()->height() - 2));
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(list.selectedRow(), 4);
}

TEST_F(TabrixTest, KeysOnlySelectAnotherRowAndEnterIsTheClickOnIt) {
    // Row texts run "0 slot" to "9 slot" three times. After Home makes row 0 current, typing 7
    // finds the first match after it, row 7, not 17 or 27.
    for (int i = 0; i < 30; ++i) list.addRow({QString("%1 slot").arg(i % 10)});
    list.setSelectedRow(1);
    QSignalSpy items(&list, &Tabrix::ItemClick);
    // The viewport's parent is the view itself, which takes the key presses.
    QWidget* view = list.viewport()->parentWidget();
    struct Step {
        Qt::Key key;
        int selected;  // -2: any other row
    } steps[] = {
        {Qt::Key_Down, 2}, {Qt::Key_End, 29},      {Qt::Key_Home, 0},
        {Qt::Key_7, 7},    {Qt::Key_PageDown, -2}, {Qt::Key_Up, -2},
    };
    for (const Step& s : steps) {
        const int before = list.selectedRow();
        QTest::keyClick(view, s.key);
        if (s.selected >= 0)
            EXPECT_EQ(list.selectedRow(), s.selected) << s.key;
        else
            EXPECT_NE(list.selectedRow(), before) << s.key;
    }
    // Moving by keys selects without any click.
    EXPECT_EQ(items.count(), 0);
    // Enter reports the selected row with column 1.
    const QString at = QString("%1,1").arg(list.selectedRow());
    QTest::keyClick(view, Qt::Key_Return);
    // Return and keypad Enter each give one click.
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks(items), (QStringList{at, at}));
}

TEST_F(TabrixTest, TabMovesOnToTheNextControlRatherThanToTheNextCell) {
    // A window of its own, holding a Tabrix and a button below it, so Tab has a next control; the
    // fixture's list plays no part here.
    QWidget window;
    auto* first = new Tabrix(&window);
    auto* next = new QPushButton("Next", &window);
    next->move(0, 200);
    first->addColumn("Time", 60);
    first->addColumn("Booking", 60);
    first->addRow({"a", "b"});
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() reports focus within the active window, so the test waits until
    // the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->viewport()->parentWidget()->setFocus();
    QTest::keyClick(first->viewport()->parentWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
}

TEST_F(TabrixTest, CheckCellsToggleOnAClickButTheLockedMarkStays) {
    list.setColumnKind(1, Tabrix::CheckColumn);
    // The first cell is left empty for the check column, and the other two are text.
    for (int i = 0; i < 3; ++i) list.addRowText(";Mon;1 January 1900");
    list.setCellValue(2, 1, Tabrix::Locked);
    // A mouse click on row 0's box checks it. click(2, 1) does the same from code on the locked
    // box, which stays locked.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellRect(0, 1).center());
    list.click(2, 1);
    EXPECT_EQ(list.cellValue(0, 1), Tabrix::Checked);
    EXPECT_EQ(list.cellValue(1, 1), Tabrix::Unchecked);
    EXPECT_EQ(list.cellValue(2, 1), Tabrix::Locked);
    list.click(0, 1);
    EXPECT_EQ(list.cellValue(0, 1), Tabrix::Unchecked);
    // A click elsewhere in the row leaves its box alone.
    list.click(1, 2);
    EXPECT_EQ(list.cellValue(1, 1), Tabrix::Unchecked);
    // A check cell holds only the three marks; other columns any 16-bit value.
    list.setCellValue(1, 1, 7);
    EXPECT_EQ(list.cellValue(1, 1), Tabrix::Unchecked);
    list.setCellValue(1, 3, -300);
    EXPECT_EQ(list.cellValue(1, 3), -300);
}

TEST_F(TabrixTest, TheTitleShowsOnlyWhenThereIsOne) {
    // The title widget is found by its object name, and it stays hidden while there is no title.
    EXPECT_FALSE(list.findChild<QWidget*>("TabrixTitle")->isVisible());
    list.setTitle("Monday 2 January 1900");
    EXPECT_EQ(list.title(), "Monday 2 January 1900");
    EXPECT_TRUE(list.findChild<QWidget*>("TabrixTitle")->isVisible());
    // With no columns, any heading reads empty.
    list.clearColumns();
    EXPECT_EQ(list.columnCount(), 0);
    EXPECT_EQ(list.columnHeading(1), "");
}
