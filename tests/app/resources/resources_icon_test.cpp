/*
 * Checks the application icon along two paths: as the QIcon the program builds, size by size, and
 * as the .ico file on disk read image by image through QImageReader. Both look at pixels and not
 * just at sizes: the top left corner tells whether transparency survived, the middle whether the
 * picture itself was drawn.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <algorithm>
#include <vector>

#include "app_icon.h"
#include "dialog_templates.h"

namespace tarvel {

namespace {

TEST(ApplicationIcon, OffersEverySizeFromTheResource) {
    const QIcon icon = ApplicationIcon();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(size, size).toImage();
        // Stops here on a wrong size, because the pixel reads below need coordinates up to size /
        // 2 to lie inside the image.
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "a transparent corner";
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << "an opaque middle";
    }
}

TEST(ApplicationIcon, IsWhatTheIconControlAsksFor) {
    EXPECT_FALSE(LoadIconResource(kMainFrameIconName).isNull());
    // A name the loader does not know gives a null icon, which callers can test for.
    EXPECT_TRUE(LoadIconResource("IDR_OTHER").isNull());
}

// The Windows icon file, read by Qt's own decoder where the plugin is there.
TEST(IconFile, DecodesToNineImagesOfThreeSizes) {
    QImageReader reader(QStringLiteral(TARVEL_RESOURCES_DIR "/tarvel.ico"));
    if (!QImageReader::supportedImageFormats().contains("ico")) {
        GTEST_SKIP() << "Qt has no ICO reader here";
    }
    ASSERT_EQ(reader.imageCount(), 9);
    std::vector<int> sides;
    int clearCorners = 0;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << i << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), image.height());
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << i;
        clearCorners += qAlpha(image.pixel(0, 0)) == 0 ? 1 : 0;
        sides.push_back(image.width());
    }
    // Sorted so that the order of the images inside the file does not matter.
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (std::vector<int>{16, 16, 16, 32, 32, 32, 48, 48, 48}));
    // Qt's reader applies the mask of the six palette images only; the true
    // colour images' masks are checked by resources_check_icon.py.
    EXPECT_GE(clearCorners, 6);
}

}  // namespace

}  // namespace tarvel
