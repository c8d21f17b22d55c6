/*
 * A QPainter begun on a TextRecorder gets its Engine, which drops every shape and image. For each
 * text item it records into the device's list the text, its horizontal extent and the clip, both
 * in device pixels, and the pen colour. The device reports a fixed size, 96 dpi and a pixel ratio
 * of 1, so point-sized fonts measure alike on any machine. Texts pile up across paints and are
 * never cleared.
 */
#pragma once
#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

// A paint device that keeps every text painted on it, where it went and the clip it was
// painted under, and draws nothing else: so a test can tell whether a text shows whole.
struct PaintedText {
    QString text;
    QRectF extent;  // the text's own width at its baseline, in device pixels
    QRectF clip;    // the painter's clip then; the whole device without one
    QColor ink;     // the pen it was painted with
    // Only the horizontal run is checked, with half a pixel of slack for rounding: under a clip
    // from 0 to 100, an extent ending at 100.4 is whole and one ending at 100.6 is not.
    bool whole() const {
        return clip.left() <= extent.left() + 0.5 && extent.right() <= clip.right() + 0.5;
    }
};

class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(const QSize& size) : m_size(size), m_engine(this) {}
    // paintEngine() is const, so the engine is mutable in order to be handed out as non-const.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<PaintedText>& texts() const { return m_texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt reads this metric as the ratio times devicePixelRatioFScale(), so a ratio of
                // 1 gives the scale itself.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* device) : m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QTransform t = painter()->transform();
            const qreal width = QFontMetricsF(item.font()).horizontalAdvance(item.text());
            // A rectangle one pixel high ending at the baseline, mapped by the painter's transform
            // so that a translated or scaled painter still gives device coordinates.
            const QRectF extent = t.mapRect(QRectF(p.x(), p.y() - 1, width, 1));
            const QRectF device(QPointF(0, 0), QSizeF(m_device->m_size));
            // clipBoundingRect() is in the painter's logical coordinates, so it goes through the
            // same transform and is then cut to the device, so a wider clip reads as the device
            // edge.
            const QRectF clip = painter()->hasClipping()
                                    ? t.mapRect(painter()->clipBoundingRect()) & device
                                    : device;
            m_device->m_texts.push_back({item.text(), extent, clip, painter()->pen().color()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder* m_device;
    };

    QSize m_size;
    mutable Engine m_engine;
    std::vector<PaintedText> m_texts;
};
