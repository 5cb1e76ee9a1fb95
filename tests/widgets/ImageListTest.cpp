/*
 * Checks the picture lists that the widgets draw from: the built-in list from MainIconList, the
 * main window's icon and background, and a list filled by hand. The built-in pictures are read
 * back as pixels and compared with each other, so a blank or doubled picture shows up without any
 * reference image. Positions count from 1, and a position or key that is not there gives a null
 * picture, 0 or an empty string instead of an error. The last test hands the list to a KeyedTree
 * and reads the icon back from the node.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "platform/ImageList.h"
#include "platform/KeyedTree.h"

using platform::ImageList;

namespace {

// Counts the pixels whose alpha is above 128, so faint edges do not count as drawn. A null image
// has no rows and gives 0.
int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) ++count;
    return count;
}

TEST(MainIconList, HoldsTheTwentyTwoPicturesOfSixteenPixels) {
    const ImageList icons = platform::MainIconList();
    ASSERT_EQ(icons.Count(), 22);
    for (int i = 1; i <= 22; ++i) {
        const QPixmap picture = icons.Picture(i);
        ASSERT_FALSE(picture.isNull()) << "picture " << i;
        EXPECT_EQ(picture.size(), QSize(16, 16)) << "picture " << i;
        EXPECT_FALSE(icons.Icon(i).isNull()) << "picture " << i;
    }
    // 0 and 23 are the nearest positions outside the list on either side.
    EXPECT_TRUE(icons.Picture(0).isNull());
    EXPECT_TRUE(icons.Picture(23).isNull());
}

TEST(MainIconList, OnlyTheSixthIsBlankAndNoTwoAreAlike) {
    const ImageList icons = platform::MainIconList();
    QSet<QByteArray> seen;
    for (int i = 1; i <= icons.Count(); ++i) {
        // One 32-bit format for every picture makes equal pictures equal byte for byte; rows of
        // that format carry no padding that could differ.
        const QImage image = icons.Picture(i).toImage().convertToFormat(QImage::Format_ARGB32);
        // The blank picture stays out of the set as well. For the others 16 * 16 / 5 is 51 in
        // whole numbers, so at least 52 of the 256 pixels must be drawn.
        if (i == platform::IconBlank) {
            EXPECT_EQ(OpaquePixels(image), 0);
            continue;
        }
        // Something to see: at least a fifth of the square is drawn on.
        EXPECT_GT(OpaquePixels(image), 16 * 16 / 5) << "picture " << i;
        // The QByteArray copies the pixels, so the entry in the set outlives this pass's image.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << "picture " << i << " repeats an earlier one";
        seen.insert(bytes);
    }
}

TEST(MainIconList, TheKeyedPicturesAreFoundByTheirExactKey) {
    const ImageList icons = platform::MainIconList();
    // An index of 0 stands for not found: "satellite" fails on letter case alone, and "Television"
    // is a stored key cut short by one letter.
    struct {
        const char* key;
        int index;
    } cases[] = {{"Satellite", 8}, {"Televisione", 9}, {"invia", 17}, {"cancella", 18},
                 {"satellite", 0}, {"Television", 0},  {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(icons.IndexOfKey(c.key), c.index) << c.key;
    EXPECT_EQ(icons.Key(platform::IconSatellite), "Satellite");
    EXPECT_EQ(icons.Picture("invia").toImage(), icons.Picture(17).toImage());
}

TEST(MainIconList, TheLinkPicturesDifferOnlyWhereTheScreensDo) {
    // Pictures 3 and 4 light one screen each; picture 2 lights both.
    const ImageList icons = platform::MainIconList();
    const QImage both = icons.Picture(platform::IconLinkBothLit).toImage();
    const QImage nearLit = icons.Picture(platform::IconLinkSent).toImage();
    const QImage farLit = icons.Picture(platform::IconLinkWaiting).toImage();
    const QImage dark = icons.Picture(platform::IconLinkOk).toImage();
    // The dark picture is the reference: a pixel that differs from it belongs to the near or to
    // the far screen, and none may belong to both.
    int nearOnly = 0, farOnly = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool nearChanged = nearLit.pixel(x, y) != dark.pixel(x, y);
            const bool farChanged = farLit.pixel(x, y) != dark.pixel(x, y);
            EXPECT_FALSE(nearChanged && farChanged) << x << "," << y;
            if (nearChanged) {
                ++nearOnly;
                EXPECT_EQ(both.pixel(x, y), nearLit.pixel(x, y));
            }
            if (farChanged) {
                ++farOnly;
                EXPECT_EQ(both.pixel(x, y), farLit.pixel(x, y));
            }
        }
    // If the pictures were equal, neither branch above would run and nothing would have been
    // compared; the two counts rule that out.
    EXPECT_GT(nearOnly, 20);
    EXPECT_GT(farOnly, 10);
}

TEST(MainWindowPictures, IconAndBackgroundArePresent) {
    const QIcon icon = platform::MainWindowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    const QPixmap background = platform::MainWindowBackground();
    ASSERT_FALSE(background.isNull());
    EXPECT_GT(OpaquePixels(background.toImage()), background.width() * background.height() / 2);
}

TEST(ImageList, NumbersFromOneAndKeepsKeysAndTags) {
    ImageList list;
    QPixmap a(200, 120), b(200, 120);
    a.fill(Qt::gray);
    b.fill(Qt::darkBlue);
    EXPECT_EQ(list.Add(a, "0000_0000_0000"), 1);
    EXPECT_EQ(list.Add(b, "0100_FFFF_0100_ASTON", "AstonCrypt"), 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOfKey("0100_FFFF_0100_ASTON"), 2);
    EXPECT_EQ(list.IndexOfKey("0100_FFFF_0100_Aston"), 0) << "letter case counts";
    EXPECT_EQ(list.Tag(2), "AstonCrypt");
    list.SetTag(1, "unknown module");
    EXPECT_EQ(list.Tag(1), "unknown module");
    // A tag set past the end is dropped: with two pictures in the list, Tag(3) still reads as
    // empty.
    list.SetTag(3, "nowhere");
    EXPECT_EQ(list.Tag(3), "");
    EXPECT_EQ(list.Key(0), "");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Picture(1).isNull());
}

TEST(ImageList, TreesShowTheMainPicturesByIndex) {
    platform::KeyedTree tree;
    tree.SetImageList(platform::MainIconList());
    auto* node = tree.Add(nullptr, platform::TreeRelationship::Last, "NOSERVICE", "No Service", platform::IconDvb);
    // Both sides are converted because QImage's comparison takes the format into account.
    EXPECT_EQ(node->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
              platform::MainIconList().Picture(7).toImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
