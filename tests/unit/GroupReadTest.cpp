// Which groups of settings the box reported: the NIT, mode and CAM parsers
// mark their group read when they take a reply, and the channel parser the
// symbol rate; another box's answer forgets them, and a save writes only the
// groups the box reported.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "configfiles/ConfigFormat.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Settings.h"

using namespace model;
using configfiles::ConfigGroup;

namespace {

class GroupReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
        // As if the box had reported its output channel.
        OwnValues[0].Channel = true;
    }
    void TearDown() override { ResetToStart(); }
};

// The sections of a save of side 0, in order.
QStringList Sections() {
    QStringList sections;
    for (const platform::IniPair& pair : configfiles::ComposeConfig(0, {}))
        if (!sections.contains(pair.section)) sections << pair.section;
    return sections;
}

int Channel(const char* output, QString& reply) {
    OutputType[0] = output;
    return devlink::ParseChannel(reply);
}

}  // namespace

TEST_F(GroupReadTest, AParsedReplyMarksItsGroupRead) {
    struct Case {
        const char* hard;
        const char* reply;
        std::function<int(QString&)> parse;
        std::function<bool()> read;
        bool taken;
    };
    const Case cases[] = {
        {"3.10", "OK 1, 4660, 0, 77, 1, 2\r\n", [](QString& r) { return devlink::ParseNit(r, 1); },
         [] { return NitRead[1] && !NitRead[0]; }, true},
        {"3.10", "OK 1, 4660\r\n", [](QString& r) { return devlink::ParseNit(r, 0); },
         [] { return NitRead[0]; }, false},
        {"3.10", "ERROR 2\r\n", [](QString& r) { return devlink::ParseNit(r, 0); }, [] { return NitRead[0]; },
         false},
        {"2.20", "OK 3\r\n", [](QString& r) { return devlink::ParseMode(r); }, [] { return OutputModeRead; },
         true},
        {"2.40", "OK 1\r\n", [](QString& r) { return devlink::ParseCamWorkingMode(r); },
         [] { return CamModeRead && !CamSettingsRead; }, true},
        {"3.10", "OK 1, 1, 4000, 2000, 300, 50\r\n",
         [](QString& r) { return devlink::ParseCamWorkingMode(r); },
         [] { return CamSettingsRead && !CamModeRead; }, true},
        {"3.10", "OK 1, 1\r\n", [](QString& r) { return devlink::ParseCamWorkingMode(r); },
         [] { return CamSettingsRead; }, false},
        {"3.10", "OK 346000, 2, 1, 6900\r\n", [](QString& r) { return Channel("DVB-C", r); },
         [] { return DvbcSymbolRateRead && !DvbsSymbolRateRead; }, true},
        {"3.10", "OK 346000, 2, 1\r\n", [](QString& r) { return Channel("DVB-C", r); },
         [] { return DvbcSymbolRateRead; }, false},
        {"3.10", "OK 770000, 2, 2, 27500\r\n", [](QString& r) { return Channel("DVB-S", r); },
         [] { return DvbsSymbolRateRead && !DvbcSymbolRateRead; }, true},
        {"3.10", "OK 770000\r\n", [](QString& r) { return Channel("DVB-S", r); },
         [] { return DvbsSymbolRateRead; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ForgetGroupReads();
        HardVersion = c.hard;
        QString reply = QString::fromLatin1(c.reply);
        EXPECT_EQ(c.parse(reply) == devlink::ParseOk, c.taken);
        EXPECT_EQ(c.read(), c.taken);
    }
}

TEST_F(GroupReadTest, AnotherBoxForgetsWhatTheLastOneReported) {
    QString version = "OK 3.10, 4.00, 000123, SAT, DVB-T, CAM\r\n";
    ASSERT_EQ(devlink::ParseVersion(version), devlink::ParseNewSerial);
    NitRead[0] = CamSettingsRead = DvbcSymbolRateRead = DvbsSymbolRateRead = true;
    version = "OK 3.10, 4.00, 000123, SAT, DVB-T, CAM\r\n";
    ASSERT_EQ(devlink::ParseVersion(version), devlink::ParseOk);
    EXPECT_TRUE(NitRead[0] && CamSettingsRead && DvbcSymbolRateRead && DvbsSymbolRateRead);
    version = "OK 3.10, 4.00, 000124, SAT, DVB-T, CAM\r\n";
    ASSERT_EQ(devlink::ParseVersion(version), devlink::ParseNewSerial);
    EXPECT_FALSE(NitRead[0] || CamSettingsRead || DvbcSymbolRateRead || DvbsSymbolRateRead);
}

// A device data reset keeps the DVB-S channel and the CAM settings in the
// model, but not as the box's: the same box answering again has neither
// counted as its own until it reports them again; another box after a reset
// has the CAM settings put back to the start values as well.
TEST_F(GroupReadTest, WhatAResetKeepsIsNoBoxsUntilReadAgain) {
    struct Step {
        const char* version;
        std::int16_t rate;  // the DVB-S rate in the model
        std::uint8_t monitor;
        std::int32_t timeout;
    };
    const Step steps[] = {
        {"OK 3.10, 4.00, 000123, SAT, DVB-S, CAM\r\n", 27500, 1, 3000},
        {"OK 3.10, 4.00, 000124, SAT, DVB-S, CAM\r\n", 0, 0, 0},
    };
    QString version = "OK 3.10, 4.00, 000123, SAT, DVB-S, CAM\r\n";
    ASSERT_EQ(devlink::ParseVersion(version), devlink::ParseNewSerial);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.version);
        NitRead[0] = CamSettingsRead = DvbsSymbolRateRead = true;
        OutputData[0].DvbsSymbolRate = 27500;
        CamMonitor = 1;
        CamTimeoutTimer = 3000;
        // What the reset does to the box's values, its marks and its identity.
        ForgetValuesOfReset(false);
        SerialNumber.clear();
        EXPECT_FALSE(NitRead[0] || CamSettingsRead || DvbsSymbolRateRead);
        version = step.version;
        ASSERT_EQ(devlink::ParseVersion(version), devlink::ParseNewSerial);
        EXPECT_FALSE(NitRead[0] || CamSettingsRead || DvbsSymbolRateRead);
        EXPECT_EQ(OutputData[0].DvbsSymbolRate, step.rate);
        EXPECT_EQ(CamMonitor, step.monitor);
        EXPECT_EQ(CamTimeoutTimer, step.timeout);
    }
    // Its channel read makes the rate the box's again.
    QString channel = "OK 770000, 2, 2, 12000\r\n";
    ASSERT_EQ(devlink::ParseChannel(channel), devlink::ParseOk);
    EXPECT_TRUE(DvbsSymbolRateRead && OwnValues[0].Channel);
}

// Every mark that a value is the box's ends with a connect (or a lost port
// back) and with a device data reset, and no version reply gives one back:
// not the same box's (it may have been changed while it was away), not
// another box's, not a reply of more fields than a version reply has. A
// value counts again once its own read brings it, also when that read is
// answered between the event and the version reply.
TEST_F(GroupReadTest, NoVersionReplyGivesAMarkBack) {
    const char* const same = "OK 3.10, 4.00, 000123, SAT, DVB-S, CAM\r\n";
    const char* const another = "OK 3.10, 4.00, 000124, SAT, DVB-S, CAM\r\n";
    const char* const noBox = "OK 3.10, 4.00, 000123, SAT, NONE, DVB-S, CAM, X, Y\r\n";
    enum Event { Connect, Reset, ConnectThenReset };
    struct Case {
        const char* name;
        Event event;
        std::vector<const char*> versions;
        bool channelReadFirst;  // the channel read answered before the versions
        bool channelStands;     // its mark after the versions
    };
    const Case cases[] = {
        {"connect, same box", Connect, {same}, false, false},
        {"connect, another box", Connect, {another}, false, false},
        {"reset, same box", Reset, {same}, false, false},
        {"reset, another box", Reset, {another}, false, false},
        {"reset, a reply naming no box, then the same box", Reset, {noBox, same}, false, false},
        {"connect, then a reset, same box", ConnectThenReset, {same}, false, false},
        {"connect, the channel read first, same box", Connect, {same}, true, true},
        {"reset, the channel read first, another box", Reset, {another}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetToStart();
        QString version = same;
        ASSERT_EQ(devlink::ParseVersion(version), devlink::ParseNewSerial);
        OutputType[0] = "DVB-S";
        OwnValues[0] = OwnValues[1] = {true, true, true, true};
        NitRead[0] = NitRead[1] = OutputModeRead = CamModeRead = CamSettingsRead = WorkingModeRead = true;
        DvbcSymbolRateRead = DvbsSymbolRateRead = true;
        CamPresent = 1;
        CamState = 2;
        CamSupportRead = True;
        if (c.event != Reset) ForgetMarksOfTheBox();
        if (c.event != Connect) {
            // What the device data reset does to the model.
            ForgetValuesOfReset(false);
            SerialNumber.clear();
        }
        if (c.channelReadFirst) {
            QString channel = "OK 770000, 2, 2, 12000\r\n";
            ASSERT_EQ(devlink::ParseChannel(channel), devlink::ParseOk);
        }
        for (const char* reply : c.versions) {
            version = reply;
            devlink::ParseVersion(version);
        }
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(OwnValues[side].Channel, c.channelStands && side == 0) << side;
            EXPECT_FALSE(OwnValues[side].Tuner || OwnValues[side].Status || OwnValues[side].Nit) << side;
            EXPECT_FALSE(NitRead[side]) << side;
        }
        EXPECT_FALSE(OutputModeRead || CamModeRead || CamSettingsRead || WorkingModeRead);
        EXPECT_FALSE(DvbcSymbolRateRead);
        EXPECT_EQ(DvbsSymbolRateRead, c.channelStands);
        EXPECT_EQ(CamSupportRead, False);
    }
}

// The CAM section of a file is the form the box takes on the line, which
// its hardware version decides (the form the box is read in): a box whose
// software version falls in the other form's group still saves the CAM
// settings it reported.
TEST_F(GroupReadTest, ASaveWritesOnlyTheGroupsTheBoxReported) {
    InputType[0] = "ASI";
    OutputType[0] = "DVB-T";
    struct Case {
        const char* hard;
        const char* soft;
        std::function<void()> read;
        QStringList sections;
        QList<ConfigGroup> leftOut;
    };
    const Case cases[] = {
        {"3.10", "4.00", [] {}, {"output"}, {ConfigGroup::Nit, ConfigGroup::CamSettings}},
        {"3.10",
         "4.00",
         [] { NitRead[0] = true; },
         {"output", "networkid", "transportid"},
         {ConfigGroup::CamSettings}},
        {"3.10", "4.00", [] { CamSettingsRead = true; }, {"output", "camconfig"}, {ConfigGroup::Nit}},
        // The NIT of input B is no NIT of input A.
        {"3.10",
         "4.00",
         [] { NitRead[1] = CamSettingsRead = true; },
         {"output", "camconfig"},
         {ConfigGroup::Nit}},
        {"2.40",
         "2.40",
         [] { NitRead[0] = CamModeRead = true; },
         {"output", "networkid", "transportid", "cammode"},
         {}},
        {"2.40",
         "2.40",
         [] { NitRead[0] = CamSettingsRead = true; },
         {"output", "networkid", "transportid"},
         {ConfigGroup::CamMode}},
        // Hardware 3.20 takes the long form, whatever its software's group.
        {"3.20",
         "3.05",
         [] { NitRead[0] = CamSettingsRead = true; },
         {"output", "networkid", "transportid", "camconfig"},
         {}},
        {"3.20",
         "3.05",
         [] { NitRead[0] = CamModeRead = true; },
         {"output", "networkid", "transportid"},
         {ConfigGroup::CamSettings}},
        // Hardware 3.00 takes the short one.
        {"3.00",
         "3.20",
         [] { NitRead[0] = CamModeRead = true; },
         {"output", "networkid", "transportid", "cammode"},
         {}},
        {"3.00",
         "3.20",
         [] { NitRead[0] = CamSettingsRead = true; },
         {"output", "networkid", "transportid"},
         {ConfigGroup::CamMode}},
        {"3.10", "2.25", [] {}, {"output"}, {ConfigGroup::OutputMode}},
        {"3.10", "2.25", [] { OutputModeRead = true; }, {"output", "mode"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + " / " + c.soft);
        ForgetGroupReads();
        HardVersion = c.hard;
        SoftVersion = c.soft;
        c.read();
        EXPECT_EQ(Sections().join(" ").toStdString(), c.sections.join(" ").toStdString());
        EXPECT_EQ(configfiles::GroupsLeftOut(0), c.leftOut);
    }
}

// The tuning, the output channel and the output list are the box's only once
// it has reported them: a save of a box whose tuner reply, channel reply or
// output list has not come leaves that group out, and says so. An output the
// box never reports (output B of a two-input DVB-S remultiplexer) is no
// group it has not reported.
TEST_F(GroupReadTest, ASaveLeavesOutTheTuningChannelAndServicesNotReported) {
    const QList<configfiles::SavedService> services{{"1001", 5, false, "One"}};
    struct Case {
        const char* what;
        const char* input;
        const char* output;
        int side;
        bool tuner, channel, listed;
        QStringList sections;
        QList<ConfigGroup> leftOut;
    };
    const Case cases[] = {
        {"all reported", "SAT", "DVB-T", 0, true, true, true, {"input", "output", "service"}, {}},
        {"no tuner reply",
         "SAT",
         "DVB-T",
         0,
         false,
         true,
         true,
         {"output", "service"},
         {ConfigGroup::Tuning}},
        {"no channel reply",
         "DTT",
         "DVB-C",
         0,
         true,
         false,
         true,
         {"input", "service"},
         {ConfigGroup::Channel}},
        {"no output list",
         "SAT",
         "DVB-S",
         0,
         true,
         true,
         false,
         {"input", "output"},
         {ConfigGroup::Services}},
        {"nothing",
         "DTT",
         "DVB-T",
         0,
         false,
         false,
         false,
         {},
         {ConfigGroup::Tuning, ConfigGroup::Channel, ConfigGroup::Services}},
        {"an ASI input has no tuning to save",
         "ASI",
         "DVB-T",
         0,
         false,
         true,
         true,
         {"output", "service"},
         {}},
        {"output B of a DVB-S remultiplexer", "SAT", "DVB-S", 1, true, false, true, {"input", "service"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetToStart();
        HardVersion = "3.10";
        SoftVersion = "4.00";
        NitRead[0] = NitRead[1] = CamSettingsRead = true;
        InputType[0] = InputType[1] = c.input;
        OutputType[0] = OutputType[1] = c.output;
        if (c.side == 1) {
            DualInput = True;
            DeviceModeWord = "REMULTIPLEXER";
        }
        OwnValues[c.side].Tuner = c.tuner;
        OwnValues[c.side].Channel = c.channel;
        QStringList sections;
        for (const platform::IniPair& pair : configfiles::ComposeConfig(c.side, services, c.listed))
            if (!sections.contains(pair.section) && pair.section != "networkid" &&
                pair.section != "transportid" && pair.section != "camconfig")
                sections << pair.section;
        EXPECT_EQ(sections.join(" ").toStdString(), c.sections.join(" ").toStdString());
        EXPECT_EQ(configfiles::GroupsLeftOut(c.side, c.listed), c.leftOut);
    }
}
