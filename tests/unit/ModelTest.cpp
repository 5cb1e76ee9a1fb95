/*
 * Exercises the small rules that the rest of the model's global state is read through: version
 * comparison, raised flags, type words and the reset. The state is shared by the whole process, so
 * the fixture resets it and sets a point as decimal separator before each test. A test then writes
 * just the globals its case depends on and asks the predicates.
 */
#include <gtest/gtest.h>

#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
    }
};

TEST_F(ModelTest, VersionRuleReadsTheDevicePointInEveryLocale) {
    struct Case {
        const char* separator;
        const char* text;
        float threshold;
        bool atLeast;
        bool below;
    };
    const Case cases[] = {
        {".", "2.43", 2.43f, true, false},   // equal reaches the threshold
        {",", "2.43", 2.43f, true, false},   // comma locale: "." still the decimal point
        {",", "2.42", 2.43f, false, true},
        {".", "3.10", 3.1f, true, false},
        {".", "10", 4.0f, true, false},
        {".", " 2.5 ", 2.5f, true, false},
        {".", "", 2.2f, false, false},       // no version yet: neither side of a gate
        {".", "abc", 2.2f, false, false},    // not a number
        {".", "inf", 2.2f, false, false},
        {",", "2,5", 2.5f, true, false},     // the locale's own separator also reads
    };
    for (const auto& c : cases) {
        // The last row leaves a comma here; SetUp puts the point back before the next test.
        DecimalSeparator = c.separator;
        EXPECT_EQ(VersionAtLeast(c.text, c.threshold), c.atLeast) << c.text << " sep " << c.separator;
        EXPECT_EQ(VersionBelow(c.text, c.threshold), c.below) << c.text << " sep " << c.separator;
    }
}

// A raised flag is exactly -1, so neither a non-zero test nor a sign test can replace IsRaised: 1
// and -2 both read as not raised.
TEST_F(ModelTest, OnlyMinusOneRaisesAFlag) {
    EXPECT_TRUE(IsRaised(-1));
    EXPECT_FALSE(IsRaised(1));
    EXPECT_FALSE(IsRaised(0));
    EXPECT_FALSE(IsRaised(-2));
}

TEST_F(ModelTest, TypeWordsBeforeTheFirstVersionReply) {
    // Every type word empty: satellite inputs, input B present, DVB-T output,
    // no CAM, and still no second input for the command forms.
    EXPECT_TRUE(IsSatelliteInput(0));
    EXPECT_TRUE(IsSatelliteInput(1));
    EXPECT_TRUE(HasInputB());
    EXPECT_TRUE(IsDvbtOutput(0));
    EXPECT_FALSE(HasCam());
    EXPECT_EQ(DualInput, False);
}

TEST_F(ModelTest, TypeWordsAreComparedExactly) {
    struct Case {
        const char* word;
        // A word outside the three kinds, or in the wrong case, gives false for all three, unlike
        // the empty word, which counts as satellite.
        bool sat, dtt, asi;
    } cases[] = {{"SAT", true, false, false},     {"DVB-SAT", true, false, false},
                 {"DTT", false, true, false},     {"DVB-DTT", false, true, false},
                 {"ASI", false, false, true},     {"sat", false, false, false},
                 {"NONE", false, false, false},   {"CABLE", false, false, false}};
    for (const auto& c : cases) {
        InputType[0] = c.word;
        EXPECT_EQ(IsSatelliteInput(0), c.sat) << c.word;
        EXPECT_EQ(IsTerrestrialInput(0), c.dtt) << c.word;
        EXPECT_EQ(IsAsiInput(0), c.asi) << c.word;
    }
    InputType[1] = "NONE";
    EXPECT_FALSE(HasInputB());
    OutputType[0] = "DVB-C";
    EXPECT_TRUE(IsDvbcOutput(0));
    EXPECT_FALSE(IsDvbtOutput(0));
    CiType = "CAM";
    EXPECT_TRUE(HasCam());
    CiType = "cam";
    EXPECT_FALSE(HasCam());
}

TEST_F(ModelTest, ResetToStartClearsFlagsAndSlots) {
    // The values written here differ from what the reset leaves, so the checks after it cannot
    // pass on globals that were never touched.
    CommandReadAll[1] = True;
    CommandWriteTuner[0] = True;
    ServiceAddId[0] = "1234";
    ServiceAddLcn[1] = 7;
    InputData[0].SatFrequency = 11766;
    SerialState = 99;
    ResetToStart();
    EXPECT_EQ(CommandReadAll[1], False);
    EXPECT_EQ(CommandWriteTuner[0], False);
    EXPECT_TRUE(ServiceAddId[0].isEmpty());
    EXPECT_EQ(ServiceAddLcn[1], 0);
    EXPECT_EQ(InputData[0].SatFrequency, 0);
    EXPECT_EQ(SerialState, 0);
}
