// What a version reply naming another box forgets: every value the parsers
// stored from the box before, of both inputs and both outputs, its NIT, its
// modes and its Common Interface module; what the operator chose stays. The
// same box answering again forgets nothing.
#include <gtest/gtest.h>

#include <functional>

#include "link/Parsers.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"

using namespace model;

namespace {

class AnotherBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
    }
    void TearDown() override { ResetToStart(); }

    static int Parse(const char* text, const std::function<int(QString&)>& parser) {
        QString reply = QString::fromLatin1(text);
        return parser(reply);
    }

    // A two-input box (satellite A, ASI B, DVB-S output, CAM) with serial
    // 11111 reports everything it is read for; the operator has chosen a
    // tuning, a channel row and NIT settings to send.
    static void FirstBoxReports() {
        ASSERT_EQ(Parse("OK 3.10, 4.00, 11111, SAT, ASI, DVB-S, CAM\r\n", devlink::ParseVersion),
                  devlink::ParseNewSerial);
        ASSERT_EQ(Parse("OK 2016000, 27500, 999, 1, 1, 1\r\n",
                        [](QString& r) { return devlink::ParseTuner(r, 0); }),
                  devlink::ParseOk);
        ASSERT_EQ(Parse("OK 38000000, 1, 188\r\n", [](QString& r) { return devlink::ParseTuner(r, 1); }),
                  devlink::ParseOk);
        ASSERT_EQ(Parse("OK 1050000, 1, 1, 27500\r\n", devlink::ParseChannel), devlink::ParseOk);
        for (int side = 0; side < 2; ++side) {
            ASSERT_EQ(
                Parse("OK 38015000, 20000000, 30000000, 1, 10, 20, 2, 50, 7, 1, 40000, 30000, 5, 188, 1\r\n",
                      [side](QString& r) { return devlink::ParseStatus(r, side, -1); }),
                devlink::ParseOk);
            ASSERT_EQ(Parse("OK 1, 4660, 1, 77, 318, 5400\r\n",
                            [side](QString& r) { return devlink::ParseNit(r, side); }),
                      devlink::ParseOk);
            InputData[side].RequestedSatFrequency = 12000;
            InputData[side].SatelliteName = "Astra";
            OutputData[side].DvbtChannelRow = 3;
            NitData[side].RequestedNetworkId = 99;
        }
        ASSERT_EQ(Parse("OK 1, 1\r\n", devlink::ParseWorkingMode), devlink::ParseOk);
        ASSERT_EQ(Parse("OK 2, 1, 1024, 4660, 1, 0, 1, 2, PowerCam, 3\r\n", devlink::ParseCamModuleInfo),
                  devlink::ParseOk);
        ASSERT_EQ(Parse("OK 2\r\n0B00\r\n0100\r\n", devlink::ParseCamModuleSupport), devlink::ParseOk);
        CamSupportRead = True;
        OutputMode = 3;
    }
};

}  // namespace

TEST_F(AnotherBoxTest, AnotherBoxHasEveryValueOfTheBoxBeforeForgotten) {
    FirstBoxReports();
    // The same box again: nothing is forgotten.
    ASSERT_EQ(Parse("OK 3.10, 4.00, 11111, SAT, ASI, DVB-S, CAM\r\n", devlink::ParseVersion),
              devlink::ParseOk);
    EXPECT_EQ(InputData[0].SatFrequency, 12616);
    EXPECT_EQ(OutputData[0].DvbsSymbolRate, 27500);
    EXPECT_EQ(NitData[1].NetworkId, 4660);

    ASSERT_EQ(Parse("OK 3.10, 4.00, 22222, SAT, ASI, DVB-S, CAM\r\n", devlink::ParseVersion),
              devlink::ParseNewSerial);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const InputRecord& in = InputData[side];
        for (std::int64_t v :
             {std::int64_t{in.SatFrequency}, std::int64_t{in.SatSymbolRate}, std::int64_t{in.SatPolarization},
              std::int64_t{in.SatTone}, std::int64_t{in.SatOscillator}, std::int64_t{in.SatBitrate},
              std::int64_t{in.SatLocked}, std::int64_t{in.SatLevel}, std::int64_t{in.SatQuality},
              std::int64_t{in.SatListState}, std::int64_t{in.SatListPercent}, std::int64_t{in.AsiBitrate},
              std::int64_t{in.AsiLocked}, std::int64_t{in.AsiPacketSize}, std::int64_t{in.AsiListState},
              std::int64_t{in.AsiListPercent}})
            EXPECT_EQ(v, 0);
        const OutputRecord& out = OutputData[side];
        EXPECT_EQ(out.DvbsFrequency, 0.0f);
        for (std::int64_t v :
             {std::int64_t{out.DvbsFec}, std::int64_t{out.DvbsRolloff}, std::int64_t{out.DvbsSymbolRate},
              std::int64_t{out.DvbsBitrate}, std::int64_t{out.DvbsOverflow},
              std::int64_t{out.DvbsFifoAverage}, std::int64_t{out.DvbsFifoMax}, std::int64_t{out.DvbsLocked}})
            EXPECT_EQ(v, 0);
        EXPECT_EQ(ServiceSelection[side].RemuxBitrate, 0);
        EXPECT_EQ(ServiceSelection[side].OverflowCount, 0);
        const NitRecord& nit = NitData[side];
        for (std::int64_t v : {std::int64_t{nit.NetworkIdState}, std::int64_t{nit.NetworkId},
                               std::int64_t{nit.TransportIdState}, std::int64_t{nit.TransportId},
                               std::int64_t{nit.InputNetworkId}, std::int64_t{nit.InputTransportId}})
            EXPECT_EQ(v, 0);
        EXPECT_EQ(WorkingMode[side], 0);
        // What the operator chose stays.
        EXPECT_EQ(in.RequestedSatFrequency, 12000);
        EXPECT_EQ(in.SatelliteName, "Astra");
        EXPECT_EQ(out.DvbtChannelRow, 3);
        EXPECT_EQ(nit.RequestedNetworkId, 99);
    }
    EXPECT_EQ(OutputMode, 0);
    EXPECT_EQ(CamPresent, 0);
    EXPECT_EQ(CamModuleName, "");
    EXPECT_TRUE(CaSystemIds.empty());
    // The CA systems are read again once the new box's module is up.
    EXPECT_EQ(CamSupportRead, False);
}
