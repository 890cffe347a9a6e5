// The program's pictures and sample drawings as shipped, and the GIF writer
// that makes the GIF pictures: what it writes must read back as written.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cstdint>

#include "gif_writer.h"

namespace {

QString resource(const QString& relative) { return QStringLiteral(QM_SOURCE_DIR "/resources/") + relative; }

TEST(ShippedPictures, BannerIsAnEndlessAnimationOf78Frames) {
    QImageReader reader(resource("qrc/banner.gif"));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    EXPECT_EQ(reader.size(), QSize(468, 60));
    EXPECT_EQ(reader.imageCount(), 78);
    EXPECT_EQ(reader.loopCount(), -1) << "loops forever";
    // imageCount() is the reader's own tally; this loop decodes each picture as well, so a damaged
    // frame in the middle is caught with its number.
    int frames = 0;
    while (reader.canRead()) {
        const QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull()) << "frame " << frames << ": " << reader.errorString().toStdString();
        EXPECT_EQ(frame.size(), QSize(468, 60));
        ++frames;
    }
    EXPECT_EQ(frames, 78);
}

TEST(ShippedPictures, PicturesHaveTheirFormatsAndSizes) {
    struct Picture {
        const char* path;
        const char* format;
        QSize size;
    };
    const Picture pictures[] = {
        {"qrc/login/splash.png", "png", {539, 360}}, {"qrc/login/panel.png", "png", {359, 192}},
        {"images/up.gif", "gif", {20, 20}},          {"images/down.gif", "gif", {20, 20}},
        {"images/left.gif", "gif", {20, 20}},        {"images/right.gif", "gif", {20, 20}},
        {"images/zoom.gif", "gif", {20, 20}},        {"images/zoom_in.gif", "gif", {20, 20}},
        {"images/zoom_out.gif", "gif", {20, 20}},
    };
    for (const Picture& p : pictures) {
        QImageReader reader(resource(p.path));
        EXPECT_EQ(reader.format(), QByteArray(p.format)) << p.path;
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << p.path << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), p.size) << p.path;
    }
}

TEST(ShippedPictures, SampleDrawingsAreReadablePicturesOfEachKind) {
    const QDir dir(resource("drawings"));
    // Gathers the format of each file, so that the last line can demand that JPEG, BMP and GIF all
    // occur; further formats do no harm.
    QSet<QByteArray> formats;
    const QStringList files = dir.entryList(QDir::Files);
    EXPECT_GE(files.size(), 3);
    for (const QString& name : files) {
        QImageReader reader(dir.filePath(name));
        formats.insert(reader.format());
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << name.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_GE(image.width(), 300) << name.toStdString();
    }
    for (const char* format : {"jpeg", "bmp", "gif"}) EXPECT_TRUE(formats.contains(format)) << format;
}

// ---------------------------------------------------------------------------
// GIF writer

std::vector<QImage> readAllFrames(const QByteArray& bytes, int* loopCount = nullptr) {
    // The buffer has to outlive the reader, which draws on it frame by frame, and takes its data
    // before it is opened. Decoding stops at the first frame that fails, so damaged data shows up
    // as too few frames; callers check the number before they look at pixels.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    std::vector<QImage> frames;
    while (reader.canRead()) {
        QImage f = reader.read();
        if (f.isNull()) break;
        frames.push_back(f.convertToFormat(QImage::Format_ARGB32));
    }
    if (loopCount) *loopCount = reader.loopCount();
    return frames;
}

// Noise over a fixed set of colours: long runs never repeat, so the code
// table fills and is cleared several times.
QImage noise(int w, int h, int colours, std::uint32_t seed) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A linear congruential step: unsigned overflow wraps, so a seed gives the same
            // picture on every run. The colour is taken from the upper 16 bits because the low
            // bits of such a generator repeat after short periods.
            seed = seed * 1664525u + 1013904223u;
            const int k = static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(colours));
            // Different k give different colours up to 256 of them, since multiplying by an odd
            // number modulo 256 maps no two values to the same one. For k = 10 the colour is (114,
            // 142, 35).
            image.setPixel(x, y, qRgb((k * 37) % 256, (k * 91) % 256, (k * 53 + 17) % 256));
        }
    }
    return image;
}

TEST(GifWriter, FramesWithFewColoursReadBackExactly) {
    // 256 colours are the most a GIF colour table can hold and 2 need the smallest one, so the
    // frames cover both ends, and different table sizes within one animation.
    const std::vector<QImage> frames = {noise(300, 200, 250, 1), noise(300, 200, 2, 2), noise(300, 200, 256, 3)};
    int loops = 0;
    const auto decoded = readAllFrames(gif::encode(frames, 5), &loops);
    ASSERT_EQ(decoded.size(), frames.size());
    EXPECT_EQ(loops, -1);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(decoded[i].size(), frames[i].size());
        // Mismatches are counted and reported once per frame; a check per pixel could print 60,000
        // failures.
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                if (decoded[i].pixel(x, y) != frames[i].pixel(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << "frame " << i;
    }
}

TEST(GifWriter, ManyColoursAreApproximatedClosely) {
    // A smooth gradient of far more than 256 colours.
    QImage image(256, 128, QImage::Format_ARGB32);
    // Each pixel has a colour of its own, 256 × 128 = 32,768 in all: at x = 100, y = 50 it is
    // (100, 100, 205).
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) image.setPixel(x, y, qRgb(x, y * 2, 255 - x / 2));
    const auto decoded = readAllFrames(gif::encode({image}));
    ASSERT_EQ(decoded.size(), 1u);
    // The largest error of a single channel at a single pixel, so one badly matched colour cannot
    // hide in an average.
    int worst = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 256; ++x) {
            const QRgb a = image.pixel(x, y), b = decoded[0].pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 24);
}

TEST(GifWriter, SeeThroughPixelsStayTransparent) {
    QImage image(20, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before the opaque square from 5 to 14 is
    // drawn.
    image.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) image.setPixel(x, y, qRgb(20, 60, 120));
    image.setPixel(0, 0, qRgba(255, 0, 0, 100));  // mostly transparent counts as transparent
    const auto decoded = readAllFrames(gif::encode({image}));
    ASSERT_EQ(decoded.size(), 1u);
    // Three cases: the corner with alpha 100 of 255, a pixel left clear, and one inside the
    // square, which must keep its exact colour and full opacity.
    EXPECT_EQ(qAlpha(decoded[0].pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(decoded[0].pixel(2, 17)), 0);
    EXPECT_EQ(decoded[0].pixel(10, 10), qRgb(20, 60, 120));
}

}  // namespace
