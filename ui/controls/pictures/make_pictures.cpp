// Draws the two pictures of the Main page as simple figures and saves them as PNGs:
//   make_pictures <output folder>
// writes backbend.png (a back-bend on an exercise mat) and leap.png (a leap, arms spread).
// Each is drawn at about the size of its box on the Main page (273 x 129; the nearly square
// leap 217 px wide), so that start-up decodes no more pixels than it shows.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <initializer_list>

namespace {

const QColor background(226, 236, 178);
const QColor skin(226, 176, 138);
const QColor skinShade(196, 146, 110);
const QColor leotard(176, 38, 92);
const QColor leggings(62, 48, 92);
const QColor leggingsShade(44, 34, 68);
const QColor hair(78, 46, 24);

void limb(QPainter& painter, std::initializer_list<QPointF> points, qreal width,
          const QColor& color) {
    QPainterPath path;
    auto point = points.begin();
    path.moveTo(*point);
    for (++point; point != points.end(); ++point)
        path.lineTo(*point);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void head(QPainter& painter, const QPointF& centre, qreal radius) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(skin);
    painter.drawEllipse(centre, radius, radius);
}

// The body as one thick curve from the hips through `bend` to the shoulders.
void torso(QPainter& painter, const QPointF& hips, const QPointF& bend, const QPointF& shoulders,
           qreal width) {
    QPainterPath path;
    path.moveTo(hips);
    path.quadTo(bend, shoulders);
    painter.setPen(QPen(leotard, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// The figures are laid out in design units; `design` is the size the image stands for.
void paintBackground(QPainter& painter, const QSize& size, const QSizeF& design) {
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / design.width(), size.height() / design.height());
}

QImage backBend() {
    QImage image(273, 129, QImage::Format_RGB32);
    QPainter painter(&image);
    paintBackground(painter, image.size(), {546, 258});

    // The mat, with a soft shadow beneath it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 210, 150));
    painter.drawRoundedRect(QRectF(46, 226, 470, 14), 6, 6);
    painter.setBrush(QColor(58, 104, 156));
    painter.drawRoundedRect(QRectF(40, 212, 466, 20), 6, 6);
    painter.setBrush(QColor(96, 146, 196));
    painter.drawRoundedRect(QRectF(40, 212, 466, 6), 3, 3);

    // Far-side arm and leg first, a shade darker.
    limb(painter, {{190, 126}, {160, 168}, {136, 206}, {122, 210}}, 15, skinShade);
    limb(painter, {{300, 84}, {386, 144}, {410, 204}, {430, 209}}, 24, leggingsShade);

    // Hair hangs from the head down to the mat.
    limb(painter, {{196, 150}, {200, 182}, {206, 206}}, 22, hair);
    head(painter, {206, 160}, 18);

    limb(painter, {{300, 80}, {370, 140}, {388, 204}, {410, 210}}, 26, leggings);

    torso(painter, {304, 84}, {250, 70}, {196, 128}, 36);

    limb(painter, {{196, 130}, {176, 168}, {156, 206}, {140, 211}}, 15, skin);
    return image;
}

QImage leap() {
    QImage image(217, 210, QImage::Format_RGB32);
    QPainter painter(&image);
    paintBackground(painter, image.size(), {258, 250});

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 212, 150));
    painter.drawEllipse(QPointF(130, 226), 70, 8);

    limb(painter, {{131, 130}, {170, 150}, {212, 138}, {228, 132}}, 18, leggingsShade);
    limb(painter, {{140, 86}, {174, 64}, {208, 40}, {216, 34}}, 11, skinShade);

    // A pony-tail flying up behind the head.
    limb(painter, {{132, 48}, {150, 36}, {162, 40}}, 10, hair);
    head(painter, {125, 56}, 14);

    limb(painter, {{127, 128}, {92, 148}, {52, 152}, {36, 155}}, 20, leggings);

    torso(painter, {129, 128}, {124, 104}, {127, 84}, 28);

    limb(painter, {{116, 86}, {84, 64}, {50, 40}, {42, 34}}, 11, skin);
    return image;
}

bool save(const QImage& image, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (image.save(path, "PNG", 0))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool saved = save(backBend(), folder, "backbend.png") && save(leap(), folder, "leap.png");
    return saved ? 0 : 1;
}
