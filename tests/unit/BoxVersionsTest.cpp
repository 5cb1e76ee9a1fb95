// What a box of given versions takes, over the firmware generations: one
// row per pair of versions, every question of a version in its columns; and
// the simulated box of each pair agrees with every answer that crosses the
// line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DevsimTestSupport.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"

using namespace model;

namespace {

constexpr int kEmpty = -1;  // an answer that cannot be told

int Tri(std::optional<bool> value) { return value ? int(*value) : kEmpty; }

char EntryLetter(std::optional<CamMenuEntry> entry) {
    if (!entry) return '-';
    switch (*entry) {
        case CamMenuEntry::None:
            return 'N';
        case CamMenuEntry::Mode:
            return 'M';
        case CamMenuEntry::Config:
            return 'C';
    }
    return '?';
}

struct Row {
    const char* hard;
    const char* soft;
    bool outputMode, nit, camWorkingMode, workingMode;
    int longCamForm, dvbtModeAndInDepth;  // kEmpty when not told
    bool wideReadings;
    int swappedIds;
    char camEntry;  // N none, M mode submenu, C settings dialog, - unchanged
    bool sideANit, workingModeItem;
    int fileGroup;  // 0 when not told
};

// clang-format off
const Row kRows[] = {
    //  hard    soft   mode   nit    cam    work   long dvbt wide   swap menu sideA  item  group
    {"2.10", "2.20", false, false, false, false, 0, 1, false, 0, 'M', false, false, 4},
    {"2.10", "2.21", false, false, false, false, 0, 1, false, 0, 'M', false, false, 4},
    {"2.10", "2.25", false, false, false, false, 0, 1, false, 0, 'M', false, false, 4},
    {"2.10", "2.26", false, false, false, false, 0, 1, false, 0, 'M', false, false, 4},
    {"2.10", "2.33", false, false, false, false, 0, 1, false, 0, 'M', false, false, 4},
    {"2.20", "2.20", false, false, false, false, 0, 1, false, 0, 'N', true,  false, 4},
    {"2.20", "2.21", true,  false, false, false, 0, 1, false, 0, 'N', false, false, 1},
    {"2.20", "2.25", true,  false, false, false, 0, 1, false, 0, 'N', false, false, 1},
    {"2.20", "2.26", false, true,  false, false, 0, 1, false, 0, 'N', true,  false, 2},
    {"2.20", "2.33", false, true,  true,  false, 0, 1, false, 0, 'M', true,  false, 3},
    {"2.50", "2.20", false, false, false, false, 1, 1, false, 0, 'N', true,  false, 4},
    {"2.50", "2.21", true,  false, false, false, 1, 1, false, 0, 'N', false, false, 1},
    {"2.50", "2.25", true,  false, false, false, 1, 1, false, 0, 'N', false, false, 1},
    {"2.50", "2.26", false, true,  false, false, 1, 1, false, 0, 'N', true,  false, 2},
    {"2.50", "2.33", false, true,  true,  false, 1, 1, false, 0, 'C', true,  false, 3},
    {"3.00", "2.20", false, false, false, false, 0, 0, true,  0, 'N', true,  false, 4},
    {"3.00", "2.21", true,  false, false, false, 0, 0, true,  0, 'N', false, false, 1},
    {"3.00", "2.25", true,  false, false, false, 0, 0, true,  0, 'N', false, false, 1},
    {"3.00", "2.26", false, true,  false, false, 0, 0, true,  0, 'N', true,  false, 2},
    {"3.00", "2.33", false, true,  true,  false, 0, 0, true,  0, 'M', true,  false, 3},
    {"3.10", "2.20", false, false, false, false, 1, 0, true,  0, 'N', true,  false, 4},
    {"3.10", "2.21", true,  false, false, false, 1, 0, true,  0, 'N', false, false, 1},
    {"3.10", "2.25", true,  false, false, false, 1, 0, true,  0, 'N', false, false, 1},
    {"3.10", "2.26", false, true,  false, false, 1, 0, true,  0, 'N', true,  false, 2},
    {"3.10", "2.33", false, true,  true,  false, 1, 0, true,  0, 'C', true,  false, 3},
    {"4.00", "2.20", false, false, false, false, 1, 0, true,  0, 'N', true,  false, 4},
    {"4.00", "2.21", true,  false, false, false, 1, 0, true,  0, 'N', false, false, 1},
    {"4.00", "2.25", true,  false, false, false, 1, 0, true,  0, 'N', false, false, 1},
    {"4.00", "2.26", false, true,  false, false, 1, 0, true,  0, 'N', true,  false, 2},
    {"4.00", "2.33", false, true,  true,  true,  1, 0, true,  0, 'C', true,  false, 3},
    // The later software: the swapped identifiers, the CAM groups and the
    // working-mode item of the newest boxes.
    {"2.20", "2.50", false, true,  true,  false, 0, 1, false, 1, 'M', true,  false, 4},
    {"3.00", "3.05", false, true,  true,  false, 0, 0, true,  1, 'M', true,  false, 3},
    {"3.10", "4.00", false, true,  true,  false, 1, 0, true,  1, 'C', false, false, 4},
    {"4.00", "4.00", false, true,  true,  true,  1, 0, true,  1, 'C', true,  true,  4},
    // Versions that do not read: what needs the unreadable one is not told,
    // and no gate that needs it opens.
    {"",     "",     false, false, false, false, kEmpty, kEmpty, false, kEmpty, '-', false, false, 0},
    {"0.00", "",     false, false, false, false, 0,      1,      false, kEmpty, '-', false, false, 0},
    {"3.10", "n/a",  false, false, false, false, 1,      0,      true,  kEmpty, '-', false, false, 0},
    {"abc",  "4.00", false, false, false, false, kEmpty, kEmpty, false, 1,      '-', false, false, 0},
};
// clang-format on

class BoxVersionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
    }
};

}  // namespace

TEST_F(BoxVersionsTest, EveryVersionQuestionOverTheFirmwareGenerations) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string(r.hard) + " / " + r.soft);
        // Asked of given versions and of the connected box alike.
        HardVersion = r.hard;
        SoftVersion = r.soft;
        for (const BoxVersions& box : {VersionsOf(r.hard, r.soft), ConnectedBox()}) {
            EXPECT_EQ(TakesOutputMode(box), r.outputMode);
            EXPECT_EQ(TakesNit(box), r.nit);
            EXPECT_EQ(TakesCamWorkingMode(box), r.camWorkingMode);
            EXPECT_EQ(ReportsCamResetCounter(box), r.camWorkingMode);
            EXPECT_EQ(TakesWorkingMode(box), r.workingMode);
            EXPECT_EQ(Tri(CamWorkingModeLongForm(box)), r.longCamForm);
            EXPECT_EQ(Tri(DvbtTakesModeAndInDepth(box)), r.dvbtModeAndInDepth);
            EXPECT_EQ(DvbtModeAndInDepthReported(box), r.dvbtModeAndInDepth != 0);
            EXPECT_EQ(WideSatelliteReadings(box), r.wideReadings);
            EXPECT_EQ(Tri(CamIdentifiersSwapped(box)), r.swappedIds);
            EXPECT_EQ(EntryLetter(CamMenuEntryOf(box)), r.camEntry);
            EXPECT_EQ(ShowsSideANitLabels(box), r.sideANit);
            EXPECT_EQ(OffersWorkingModeItem(box), r.workingModeItem);
            EXPECT_EQ(FileVersionGroup(box).value_or(0), r.fileGroup);
        }
        EXPECT_EQ(TakesNit(), r.nit);  // the connected box by default
    }
}

// A comma locale reads the box's "." all the same.
TEST_F(BoxVersionsTest, TheLocaleDoesNotMoveAGate) {
    DecimalSeparator = ",";
    EXPECT_TRUE(TakesOutputMode(VersionsOf("2.2", "2.25")));
    EXPECT_FALSE(TakesOutputMode(VersionsOf("2.2", "2.26")));
    EXPECT_TRUE(TakesNit(VersionsOf("2.2", "2.26")));
    EXPECT_EQ(FileVersionGroup(VersionsOf("2.2", "3.1")).value_or(0), 4);
}

// The simulated box of every readable pair of the table takes and reports
// what the one place says: the commands its strict firmware knows and the
// forms of its replies.
TEST_F(BoxVersionsTest, TheSimulatedBoxAgreesOnEveryGateThatCrossesTheLine) {
    using namespace devsimtest;
    for (const Row& r : kRows) {
        const BoxVersions box = VersionsOf(r.hard, r.soft);
        if (!box.Known()) continue;
        SCOPED_TRACE(std::string(r.hard) + " / " + r.soft);
        DeviceSettings settings = Settings(r.hard, r.soft);
        settings.strictGates = true;
        Device device(settings);
        const auto knows = [&](const char* command) {
            return device.Answer(command, kLater) != kUnknownCommand;
        };
        EXPECT_EQ(knows("GETMODE"), TakesOutputMode(box));
        EXPECT_EQ(knows("MODE 1"), TakesOutputMode(box));
        EXPECT_EQ(knows("GETNIT"), TakesNit(box));
        EXPECT_EQ(knows("GETCAMWORKINGMODE"), TakesCamWorkingMode(box));
        EXPECT_EQ(knows("GETMODE microchip"), TakesWorkingMode(box));

        Device lenient(Settings(r.hard, r.soft));
        EXPECT_EQ(OkFields(lenient.Answer("GETCHANNEL", kLater)).size(),
                  *DvbtTakesModeAndInDepth(box) ? 9u : 7u);
        EXPECT_EQ(OkFields(lenient.Answer("GETCAMWORKINGMODE", kLater)).size(),
                  *CamWorkingModeLongForm(box) ? 6u : 1u);
        EXPECT_EQ(OkFields(lenient.Answer("CAMMODULEINFO", kLater)).size(),
                  ReportsCamResetCounter(box) ? 10u : 9u);
        // The first module's manufacturer id 0x02CA goes out low byte first.
        const std::string manufacturerId = OkFields(lenient.Answer("CAMMODULEINFO", kLater)).at(3);
        EXPECT_EQ(manufacturerId, *CamIdentifiersSwapped(box) ? "51714" : "714");
        // A locked satellite input's level: about 42000 on the wide scale, 160 on the old one.
        const long level = std::stol(OkFields(lenient.Answer("STATUS", kLater)).at(10));
        EXPECT_EQ(level > 1000, WideSatelliteReadings(box)) << level;
    }
}
