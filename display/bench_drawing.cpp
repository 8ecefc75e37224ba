#include "display/bench_drawing.h"

#include <QPainter>

#include "display/pictures.h"
#include "display/surface.h"

void paint_bench(const BenchState& bench, const Pictures& pictures, Surface& drawing, Surface& schematic)
{
    const Task& task = task_row(bench.task_no);
    const QPixmap& switch_picture = bench.power_on == 1 ? pictures.switch_on : pictures.switch_off;
    const qint32 keys[] = {bench.key1, bench.key2, bench.key3, bench.key4};

    QPainter bench_painter(&drawing.canvas());
    QPainter schema_painter(&schematic.canvas());
    bench_painter.fillRect(drawing.rect(), Qt::white);
    schema_painter.fillRect(schematic.rect(), Qt::white);

    for (const BenchItem item : task.drawing_order) {
        switch (item) {
        case BenchItem::box:
            bench_painter.drawPixmap(task.box, pictures.box);
            break;
        case BenchItem::plugs:
            for (std::size_t n = 0; n < plug_offsets.size(); ++n) {
                if (keys[n] == 1) {
                    bench_painter.drawPixmap(task.box + plug_offsets[n], pictures.plug);
                }
            }
            break;
        case BenchItem::battery:
            bench_painter.drawPixmap(task.battery, pictures.battery);
            break;
        case BenchItem::switch_plate:
            bench_painter.drawPixmap(switch_position, switch_picture);
            break;
        case BenchItem::schematic:
            schema_painter.drawPixmap(0, 0, pictures.schematic(task));
            break;
        case BenchItem::ammeter:
            bench_painter.drawPixmap(task.meter, pictures.ammeter);
            break;
        case BenchItem::wires:
            bench_painter.save();
            bench_painter.setPen(QPen(QColor(192, 192, 192), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // On pixels of their own size the wires cover, across each point,
            // the pixel before it, its own and the one after; on the finer
            // pixels of a larger scale the same pen would lie half a pixel up
            // and to the left, so it is moved back onto the same place.
            if (pictures.scale > 1) {
                bench_painter.translate(0.5, 0.5);
            }
            for (const Stroke& stroke : task.wires) {
                bench_painter.drawPolyline(stroke.data(), static_cast<int>(stroke.size()));
            }
            bench_painter.restore();
            break;
        }
    }

    bench_painter.end();
    schema_painter.end();
    drawing.changed();
    schematic.changed();
}
