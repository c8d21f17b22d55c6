/*
 * Presents a schedule model as a scrollable Qt chart and turns pointer, keyboard and drag input
 * into the chart's signals. Every setter writes into the model or the view state, then either
 * repaints or calls relayout, which derives the heights and scroll bar ranges from the font, the
 * row count and the viewport size. Painting, printing and hit testing all read that same model and
 * view. The hit tester maps a viewport point to area, row, bar and time for every mouse and drop
 * handler, so the view must be laid out before those results are meaningful.
 */
#include "Plexaro.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>

#include "Application.h"
#include "PlexaroHitTester.h"

namespace plat {

Plexaro::Plexaro(QWidget* parent) : QAbstractScrollArea(parent) {
    // The viewport then starts at the chart's own (0, 0), so chart pixels and viewport
    // pixels are the same.
    setFrameShape(QFrame::NoFrame);
    // The horizontal bar always shows, even when its range is zero.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // actionTriggered fires only for slider actions, not for setValue calls from relayout,
    // scrollTo or setSelectedRow, so ScrollTrack reports user scrolling only.
    auto scrolledByUser = [this](int) { userScrolled(); };
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, scrolledByUser);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, scrolledByUser);
    // The font goes into the view before relayout, because relayout measures the view's font and
    // not the widget's.
    takeFont();
    relayout();
}

// Setting a colour to its current value does not repaint.
void Plexaro::setColour(uint32_t& slot, uint32_t c) {
    if (slot == c) return;
    slot = c;
    viewport()->update();
}

void Plexaro::setBackColor(uint32_t c) { setColour(m_view.colours.back, c); }
void Plexaro::setTitleBackColor(uint32_t c) { setColour(m_view.colours.titleBack, c); }
void Plexaro::setRulerBackColor(uint32_t c) { setColour(m_view.colours.rulerBack, c); }
void Plexaro::setListBackColor(uint32_t c) { setColour(m_view.colours.listBack, c); }
void Plexaro::setSelectBackColor(uint32_t c) { setColour(m_view.colours.selectBack, c); }
void Plexaro::setWeekendColor(uint32_t c) { setColour(m_view.colours.weekend, c); }

void Plexaro::setListWidth(int pixels) {
    // A change of list width changes the time area, so the scroll bars are refitted.
    m_view.listWidth = std::clamp(pixels, 0, 32767);
    relayout();
}

void Plexaro::setTitle(const QString& text) {
    m_view.title = text;
    viewport()->update();
}

// Finds the day and minute at the current left pixel, applies the change, lays out again and
// scrolls back to that time; when no time is found there, the position stays wherever relayout
// leaves it.
void Plexaro::keepLeftEdge(const std::function<void()>& change) {
    const auto left = m_view.scale.at(m_view.scrollX);
    change();
    relayout();
    if (left) scrollTo(left->day, left->minute);
}

void Plexaro::setTimeScale(int kind) {
    // The kind is not range-checked; the signal fires only when the stored kind differs from the
    // one before.
    const int before = m_view.scale.kind;
    keepLeftEdge([&] { m_view.scale.kind = kind; });
    if (m_view.scale.kind != before) emit timeScaleChanged(m_view.scale.kind);
}

void Plexaro::setTimeZoom(int zoom) {
    keepLeftEdge([&] {
        m_view.scale.zoom =
            std::clamp(zoom, PlexaroTimeScale::kMinZoom, PlexaroTimeScale::kMaxZoom);
    });
}

void Plexaro::setFiveMinuteWidth(int pixels) {
    // Negative widths become 0; only a repaint follows, since the scroll ranges do not use this
    // width.
    m_view.fiveMinuteWidth = std::max(pixels, 0);
    viewport()->update();
}

void Plexaro::setDayStart(int minute) {
    // Day bounds and dates are stored unchecked; relayout refits the horizontal range to the new
    // scale.
    m_view.scale.dayStart = minute;
    relayout();
}

void Plexaro::setDayEnd(int minute) {
    m_view.scale.dayEnd = minute;
    relayout();
}

void Plexaro::setStartDate(int32_t day) {
    m_view.scale.firstDay = day;
    relayout();
}

void Plexaro::setEndDate(int32_t day) {
    m_view.scale.lastDay = day;
    relayout();
}

void Plexaro::setUse24Hour(bool on) {
    m_view.use24Hour = on;
    viewport()->update();
}

void Plexaro::setDateFormat(const QString& format) {
    m_view.dateFormat = format;
    viewport()->update();
}

void Plexaro::setSelectedRow(int row) {
    // Row 0 (the ruler), -1 and unknown rows clear the selection.
    m_view.selectedRow = m_model.isResourceRow(row) ? row : kNoRow;
    if (m_view.selectedRow != kNoRow) {
        const int rowsHeight = std::max(0, viewport()->height() - m_view.rows.top);
        // Row 1 starts at content y 0, so the scroll value is compared with the row's top in
        // content pixels. With rows 20 high and 150 pixels visible, row 10 has top 180 and bottom
        // 200, which is past 0 + 150, so the value becomes 50.
        const int top = (row - 1) * m_view.rows.height();
        QScrollBar* v = verticalScrollBar();
        if (top < v->value())
            v->setValue(top);
        else if (top + m_view.rows.height() > v->value() + rowsHeight)
            v->setValue(top + m_view.rows.height() - rowsHeight);
    }
    viewport()->update();
}

void Plexaro::clear() {
    m_model.clear();
    m_view.selectedRow = kNoRow;
    // Hover and press state is dropped without raising ItemLeave, so no index survives into the
    // emptied model.
    m_hoverRow = m_hoverBar = kNoRow;
    m_pressedRow = m_pressedBar = kNoRow;
    relayout();
}

int Plexaro::addRow(const QString& text) {
    const int row = m_model.addRow(text);
    // A new row changes the content height and so the vertical range; a new bar only needs a
    // repaint.
    if (row != kNoRow) relayout();
    return row;
}

int Plexaro::addBar(int row, int startMinute, int endMinute, int32_t startDay, int32_t endDay,
                    const QString& key) {
    const int bar = m_model.addBar(row, startMinute, endMinute, startDay, endDay, key);
    if (bar != kNoRow) viewport()->update();
    return bar;
}

uint32_t Plexaro::barColor(int row, int bar) const {
    const PlexaroBar* b = m_model.bar(row, bar);
    // A missing row or bar reads as colour 0, data 0 or empty text.
    return b ? b->colour : 0;
}

void Plexaro::setBarColor(int row, int bar, uint32_t colour) {
    if (m_model.setBarColour(row, bar, colour)) viewport()->update();
}

QString Plexaro::barText(int row, int bar) const {
    const PlexaroBar* b = m_model.bar(row, bar);
    return b ? b->text : QString();
}

void Plexaro::setBarText(int row, int bar, const QString& text) {
    if (m_model.setBarText(row, bar, text)) viewport()->update();
}

int32_t Plexaro::barData(int row, int bar) const {
    const PlexaroBar* b = m_model.bar(row, bar);
    return b ? b->data : 0;
}

// No repaint is asked for after storing the data.
void Plexaro::setBarData(int row, int bar, int32_t data) { m_model.setBarData(row, bar, data); }

QString Plexaro::barKey(int row, int bar) const {
    const PlexaroBar* b = m_model.bar(row, bar);
    return b ? b->key : QString();
}

void Plexaro::setRowData(int row, int32_t data) { m_model.setRowData(row, data); }

void Plexaro::scrollTo(int32_t day, int minute) {
    const int64_t x = m_view.scale.xOf(day, minute);
    // The 64-bit x is capped at the bar's maximum, and setValue keeps it in range; the scroll area
    // then calls scrollContentsBy, which moves the view.
    horizontalScrollBar()->setValue(int(std::min<int64_t>(x, horizontalScrollBar()->maximum())));
}

bool Plexaro::hitTest(int x, int y) {
    // x and y are in widget pixels, and the hit tester works in viewport pixels.
    const QPoint p = viewport()->mapFrom(this, QPoint(x, y));
    const PlexaroHit hit = PlexaroHitTester(m_model, m_view).at(p);
    // Only a resource row's time counts: the names, the title, the ruler (row 0) and a point past
    // the time all return false.
    if (hit.area != PlexaroHit::Area::Time || hit.row < 1 || !hit.onTime) return false;
    emit DropItem(hit.row, hit.minute, hit.day);
    return true;
}

bool Plexaro::print(QPrinter& printer) {
    // A copy, so the grey flags for printing never reach the on-screen view.
    PlexaroView v = m_view;
    v.greyBackgrounds = !m_printColourBackgrounds;
    v.greyBars = !m_printColourBars;
    // The pages chosen in the print dialog, when a range was chosen, in its page order.
    const bool range = printer.printRange() == QPrinter::PageRange;
    // Without a chosen range, pages 0 and 0 are passed.
    return m_painter.print(printer, m_model, v, m_printTitle, m_printFooter,
                           range ? printer.fromPage() : 0, range ? printer.toPage() : 0,
                           printer.pageOrder() == QPrinter::LastPageFirst);
}

bool Plexaro::hasHintAt(const QPoint& p) const {
    const QPoint inViewport = viewport()->mapFrom(this, p);
    return PlexaroHitTester(m_model, m_view).at(inViewport).bar != kNoRow;
}

void Plexaro::takeFont() {
    // The painter scales pixel-sized fonts with the page when it prints.
    QFont f = font();
    // QFontInfo gives the pixel size the font really gets, at least 1.
    f.setPixelSize(std::max(1, QFontInfo(font()).pixelSize()));
    m_view.font = f;
    m_view.palette = palette();
}

void Plexaro::relayout() {
    // With a font 16 pixels high: title 24, ruler two lines of 20 (40), rows from y 64, each 24
    // high.
    const QFontMetrics fm(m_view.font);
    m_view.titleHeight = fm.height() + 8;
    m_view.rulerHeight = 2 * (fm.height() + 4);
    m_view.rows.top = m_view.titleHeight + m_view.rulerHeight;
    m_view.rows.rowHeight = fm.height() + 8;
    m_view.rows.rowCount = m_model.resourceCount();
    // The size is stored first, because the heights and widths below read it.
    m_view.size = viewport()->size();

    QScrollBar* h = horizontalScrollBar();
    const int64_t hMax = std::max<int64_t>(0, m_view.scale.width() - m_view.timeAreaWidth());
    // QScrollBar takes int, so a wider scale is cut at INT32_MAX.
    h->setRange(0, int(std::min<int64_t>(hMax, INT32_MAX)));
    h->setPageStep(std::max(1, m_view.timeAreaWidth()));
    h->setSingleStep(std::max(1, m_view.timeAreaWidth() / 20));
    QScrollBar* v = verticalScrollBar();
    const int rowsHeight = std::max(0, m_view.size.height() - m_view.rows.top);
    v->setRange(0, std::max(0, m_view.rows.contentHeight() - rowsHeight));
    v->setPageStep(std::max(1, rowsHeight));
    v->setSingleStep(m_view.rows.height());
    // setRange may have clamped the values, so the positions are read back after it.
    m_view.scrollX = h->value();
    m_view.rows.scrollY = v->value();
    viewport()->update();
}

void Plexaro::paintEvent(QPaintEvent* event) {
    m_painter.paint(*viewport(), m_model, m_view, event->rect());
}

void Plexaro::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void Plexaro::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        takeFont();
        relayout();
    }
}

void Plexaro::scrollContentsBy(int, int) {
    // The offsets are ignored: the absolute bar values are taken and the whole viewport repaints.
    m_view.scrollX = horizontalScrollBar()->value();
    m_view.rows.scrollY = verticalScrollBar()->value();
    viewport()->update();
}

void Plexaro::userScrolled() {
    // Called before the bars take their new value: read where they are going.
    const int64_t x = horizontalScrollBar()->sliderPosition();
    // The position is kept below the scale width so the far end still maps to a time; with no time
    // there, the first day and first minute are reported.
    const auto left = m_view.scale.at(std::min(x, m_view.scale.width() - 1));
    // Rows 24 high and a slider at 50 give row 50 / 24 + 1 = 3.
    const int row = verticalScrollBar()->sliderPosition() / m_view.rows.height() + 1;
    emit ScrollTrack(left ? left->day : m_view.scale.firstDay,
                     left ? left->minute : m_view.scale.firstMinute(), row);
}

bool Plexaro::nearDivider(const QPoint& p) const {
    // The divider is the time area's left edge, taken within 2 pixels, below the title.
    return p.y() >= m_view.titleHeight && std::abs(p.x() - m_view.timeLeft()) <= 2;
}

void Plexaro::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // While the divider is held, the list width follows the pointer and hover tracking pauses.
    if (m_resizingList) {
        setListWidth(std::max(0, p.x()));
        return;
    }
    viewport()->setCursor(nearDivider(p) ? Qt::SplitHCursor : Qt::ArrowCursor);
    const PlexaroHit hit = PlexaroHitTester(m_model, m_view).at(p);
    if (hit.bar == kNoRow) {
        leaveBar();
    } else if (hit.row != m_hoverRow || hit.bar != m_hoverBar) {
        m_hoverRow = hit.row;
        m_hoverBar = hit.bar;
        emit ItemMove(hit.row, hit.bar);
    }
}

bool Plexaro::viewportEvent(QEvent* event) {
    // The pointer left the time and names (also onto a scroll bar): the next bar it
    // comes onto is entered afresh.
    if (event->type() == QEvent::Leave) leaveBar();
    return QAbstractScrollArea::viewportEvent(event);
}

void Plexaro::leaveBar() {
    if (m_hoverBar == kNoRow) return;
    m_hoverRow = m_hoverBar = kNoRow;
    emit ItemLeave();
}

void Plexaro::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // A press on the divider starts the resize and selects nothing.
    if (nearDivider(p)) {
        m_resizingList = true;
        return;
    }
    const PlexaroHit hit = PlexaroHitTester(m_model, m_view).at(p);
    // Pressing anywhere in a resource row, on a bar or not, selects it.
    if (hit.row >= 1) setSelectedRow(hit.row);
    if (hit.bar != kNoRow) {
        m_pressedRow = hit.row;
        m_pressedBar = hit.bar;
        m_pressPoint = p;
        emit BarPreSelect(hit.row, hit.bar);
    }
}

void Plexaro::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends a resize, and the press is forgotten before any early return.
    m_resizingList = false;
    const int row = m_pressedRow;
    const int bar = m_pressedBar;
    m_pressedRow = m_pressedBar = kNoRow;
    const QPoint p = event->position().toPoint();
    // A move shorter than the start-drag distance counts as a click, so no BarPreDrop is raised.
    if (bar == kNoRow || (p - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    const PlexaroHit target = PlexaroHitTester(m_model, m_view).at(p);
    // A target away from the time area gives day 0 and minute 0.
    emit BarPreDrop(row, bar, target.row, target.onTime ? target.day : 0,
                    target.onTime ? target.minute : 0);
}

void Plexaro::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const PlexaroHit hit = PlexaroHitTester(m_model, m_view).at(event->position().toPoint());
    if (hit.row >= 1) emit ListDblClick(hit.row);
}

void Plexaro::keyPressEvent(QKeyEvent* event) {
    const int n = m_model.resourceCount();
    const int current = m_view.selectedRow;
    // The number of whole rows visible, at least 1: a viewport 300 high with rows from 64 and 24
    // high gives 236 / 24 = 9.
    const int page = std::max(1, (viewport()->height() - m_view.rows.top) / m_view.rows.height());
    int row = current;
    switch (event->key()) {
        case Qt::Key_Up:
            // With nothing selected, the movement keys go to row 1.
            row = current == kNoRow ? 1 : current - 1;
            break;
        case Qt::Key_Down:
            row = current == kNoRow ? 1 : current + 1;
            break;
        case Qt::Key_PageUp:
            row = current == kNoRow ? 1 : current - page;
            break;
        case Qt::Key_PageDown:
            row = current == kNoRow ? 1 : current + page;
            break;
        case Qt::Key_Home:
            row = 1;
            break;
        case Qt::Key_End:
            row = n;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (current != kNoRow) emit ListDblClick(current);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    // Steps past either end stop at row 1 or row n; with no rows nothing is selected.
    if (n > 0) setSelectedRow(std::clamp(row, 1, n));
}

void Plexaro::dragEnterEvent(QDragEnterEvent* event) {
    // Other data is ignored, so the drag shows as refused here.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kDragMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Plexaro::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(QString::fromLatin1(kDragMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Plexaro::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kDragMimeType))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop point is in viewport pixels and is turned into widget pixels, the same ones hitTest
    // takes.
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    // The signal is raised later, as input of its own, so what it starts runs after this drop has
    // ended.
    Application::RunAsInputLater(*this, [this, p] { emit DragDrop(p.x(), p.y()); });
}

}  // namespace plat
