// The main window as the operator sees it, for the four kinds of device the
// layout distinguishes, in each language: every caption must fit the room
// the design gives it. With CONFIGURATOR_SCREENSHOT_DIR set, each of these
// windows is also saved there as a PNG (tools/screenshot-main.sh).
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "main/PictureButton.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FittingText.h"
#include "platform/TabSet.h"

namespace {

struct Look {
    const char* file;
    const char* input0;
    const char* input1;
    const char* output0;
    const char* output1;
    const char* mode;
    const char* hard;
    const char* soft;
};

const Look Looks[] = {
    {"one-satellite-input-dvbt", "SAT", "NONE", "DVB-T", "NONE", "", "3.10", "3.20"},
    {"two-inputs-remultiplexer", "SAT", "DTT", "DVB-T", "DVB-C", "REMULTIPLEXER", "4.00", "4.10"},
    {"terrestrial-input-dvbc", "DTT", "NONE", "DVB-C", "NONE", "", "2.50", "2.43"},
    {"asi-input-dvbs", "ASI", "NONE", "DVB-S", "NONE", "", "2.20", "2.26"},
};

const char* const Languages[3] = {"eng", "ita", "fra"};

class MainWindowLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::DecimalSeparator = ".";
        model::DeviceTitle = "Transmodulator";
        model::LanguageCode = "eng";
        window = std::make_unique<frmMain>();
    }
    void TearDown() override { window.reset(); }

    void Show(const Look& look, const char* language) {
        model::InputType[0] = look.input0;
        model::InputType[1] = look.input1;
        model::OutputType[0] = look.output0;
        model::OutputType[1] = look.output1;
        model::DeviceModeWord = look.mode;
        model::HardVersion = look.hard;
        model::SoftVersion = look.soft;
        model::DualInput = model::HasInputB() ? model::True : model::False;
        model::LanguageCode = language;
        window->RefreshLanguage();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));
    }

    // Every shown label of a panel page holds its text on one line, in the
    // font it is drawn with, and is never drawn below three quarters of its size.
    void ExpectLabelsFit(QWidget* page) {
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(window.get()) || label->text().isEmpty()) continue;
            auto* fitting = qobject_cast<platform::FittingLabel*>(label);
            ASSERT_NE(fitting, nullptr) << label->text().toStdString();
            const QFont drawn = fitting->DrawnFont();
            const int needed = QFontMetrics(drawn).horizontalAdvance(label->text());
            EXPECT_LE(needed, label->contentsRect().width()) << label->text().toStdString();
        }
        for (QGroupBox* frame : page->findChildren<QGroupBox*>()) {
            const int needed = QFontMetrics(frame->font()).horizontalAdvance(frame->title());
            EXPECT_LE(needed, frame->width() - 14) << frame->title().toStdString();
        }
    }

    // A button's caption wraps within the room below its picture.
    void ExpectButtonFits(QPushButton* button) {
        auto* picture = qobject_cast<PictureButton*>(button);
        ASSERT_NE(picture, nullptr) << button->text().toStdString();
        const QRect area = picture->CaptionArea();
        const QRect used = QFontMetrics(picture->CaptionFont())
                               .boundingRect(area, PictureButton::CaptionFlags, button->text());
        EXPECT_LE(used.width(), area.width()) << button->text().toStdString();
        EXPECT_LE(used.height(), area.height()) << button->text().toStdString();
    }

    void Save(const Look& look, const char* language) {
        const QByteArray folder = qgetenv("CONFIGURATOR_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        const QString path = QString("%1/%2-%3.png").arg(QString::fromLocal8Bit(folder), look.file, language);
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }

    std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowLookTest, CaptionsFitTheirPlacesOnEveryDeviceInEveryLanguage) {
    for (const Look& look : Looks) {
        for (const char* language : Languages) {
            SCOPED_TRACE(std::string(look.file) + " " + language);
            Show(look, language);
            for (int side = 0; side < 2; ++side) {
                if (!window->TableInput->TabVisible(side)) continue;
                window->TableInput->SetTab(side);
                ExpectLabelsFit(window->TableInput->Page(side));
                ExpectLabelsFit(window->TableOutput->Page(window->TableOutput->Tab()));
                for (QPushButton* b :
                     {window->cmdTuneIn[side], window->cmdAddService[side], window->cmdTuneOut[side],
                      window->cmdRemoveService[side], window->cmdRemoveAllService[side]})
                    ExpectButtonFits(b);
            }
            window->TableInput->SetTab(0);
            window->TableOutput->SetTab(0);
            Save(look, language);
        }
    }
}

}  // namespace
