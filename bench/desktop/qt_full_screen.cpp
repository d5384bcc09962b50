// What Qt's own window costs a step in full screen: a plain Qt window covering the screen
// that, on each key, paints the other of two precomputed screen-sized images with one
// drawImage and nothing else. Beside the bare X put it shows what the toolkit's path
// (its event thread, the backing store's wait before painting, the window manager's
// frame) adds to any Qt program's step.
// The images are raw BGRA, the screen's size (ImageMagick's "BGRA:" output).
// Usage: kadromir_qt_full_screen FIRST.bgra SECOND.bgra
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <array>
#include <cstdio>

namespace {

QImage ReadScreenImage(const QString& path, QSize size) {
    QFile file(path);
    QImage image(size, QImage::Format_RGB32);
    if (!file.open(QIODevice::ReadOnly) || file.size() != image.sizeInBytes() ||
        file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) !=
            image.sizeInBytes()) {
        return {};
    }
    return image;
}

class ScreenImages : public QWidget {
  public:
    explicit ScreenImages(std::array<QImage, 2> images) : Images(std::move(images)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, Images[Shown]);
    }
    void keyPressEvent(QKeyEvent*) override {
        Shown = 1 - Shown;
        repaint();
    }

  private:
    std::array<QImage, 2> Images;
    int Shown = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: kadromir_qt_full_screen FIRST.bgra SECOND.bgra\n", stderr);
        return 2;
    }
    const QSize size = QApplication::primaryScreen()->geometry().size();
    std::array<QImage, 2> images{ReadScreenImage(QString::fromLocal8Bit(argv[1]), size),
                                 ReadScreenImage(QString::fromLocal8Bit(argv[2]), size)};
    if (images[0].isNull() || images[1].isNull()) {
        std::fputs("kadromir_qt_full_screen: the images are not the screen's size\n", stderr);
        return 1;
    }
    ScreenImages window(std::move(images));
    window.showFullScreen();
    return application.exec();
}
