// The main window as the operator sees it, for the kinds of device the
// layout distinguishes, with and without a CAM, in each language: every
// caption must be shown whole and at a readable size in the room the design
// gives it. With CONFIGURATOR_SCREENSHOT_DIR set, each of these windows is
// also saved there as a PNG (tools/screenshot-main.sh).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/LanguageTexts.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FittingText.h"
#include "platform/TabSet.h"
#include "widgets/TextFitting.h"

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
    const char* ci;  // "CAM" or "FREE"
};

const Look Looks[] = {
    {"one-satellite-input-dvbt", "SAT", "NONE", "DVB-T", "NONE", "", "3.10", "3.20", "FREE"},
    {"two-inputs-remultiplexer", "SAT", "DTT", "DVB-T", "DVB-C", "REMULTIPLEXER", "4.00", "4.10", "CAM"},
    {"two-inputs-one-output", "DTT", "SAT", "DVB-S", "NONE", "", "4.00", "4.10", "CAM"},
    {"terrestrial-input-dvbc", "DTT", "NONE", "DVB-C", "NONE", "", "2.50", "2.43", "CAM"},
    {"asi-input-dvbs", "ASI", "NONE", "DVB-S", "NONE", "", "2.20", "2.26", "FREE"},
};

const char* const Languages[3] = {"eng", "ita", "fra"};

// Where a label's text stands on its parent: as wide as the text is drawn,
// aligned in the label as it draws it.
QRect TextBox(const QLabel* label) {
    auto* fitting = qobject_cast<const platform::FittingLabel*>(label);
    const QFontMetrics metrics(fitting != nullptr ? fitting->DrawnFont() : label->font());
    const QSize need(platform::TextWidth(metrics, label->text()), metrics.height());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), need, label->contentsRect())
        .translated(label->pos());
}

// Whether the operator sees the label's text on its page: the page drawn
// with the label and without it differ where the text stands. A control
// above the label that paints its own face over it hides the text.
bool TextIsSeen(QLabel* label) {
    QWidget* page = label->parentWidget();
    const QRect box = TextBox(label) & page->rect();
    if (box.isEmpty()) return false;
    const QImage with = page->grab(box).toImage();
    label->hide();
    const QImage without = page->grab(box).toImage();
    label->show();
    return with != without;
}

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
        model::CiType = look.ci;
        model::DualInput = model::HasInputB() ? model::True : model::False;
        model::LanguageCode = language;
        window->RefreshLanguage();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));
    }

    void Save(const Look& look, const char* language) {
        const QByteArray folder = qgetenv("CONFIGURATOR_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        const QString path = QString("%1/%2-%3.png").arg(QString::fromLocal8Bit(folder), look.file, language);
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }

    // The panels of every side the device shows, as the operator selects
    // them, for each device and language; the window is saved on tab A.
    void ForEachShownPanel(const std::function<void(QWidget* page)>& check) {
        for (const Look& look : Looks) {
            for (const char* language : Languages) {
                SCOPED_TRACE(std::string(look.file) + " " + language);
                Show(look, language);
                for (int side = 0; side < 2; ++side) {
                    if (!window->TableInput->TabVisible(side)) continue;
                    window->TableInput->SetTab(side);
                    window->TableOutput->SetTab(model::IsRemultiplexer() ? side : 0);
                    check(window->TableInput->Page(side));
                    check(window->TableOutput->Page(window->TableOutput->Tab()));
                }
                window->TableInput->SetTab(0);
                window->TableOutput->SetTab(0);
                Save(look, language);
            }
        }
    }

    std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowLookTest, CaptionsFitTheirPlacesOnEveryDeviceInEveryLanguage) {
    ForEachShownPanel([&](QWidget* page) { textfit::ExpectTextsFit(window.get(), page); });
}

// Every caption and value of the panels shown is drawn where it stands: no
// control of its row paints over it.
TEST_F(MainWindowLookTest, EveryTextOfThePanelsIsSeenOnEveryDeviceInEveryLanguage) {
    ForEachShownPanel([&](QWidget* page) {
        for (QLabel* label : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!label->isVisibleTo(window.get()) || label->text().isEmpty()) continue;
            EXPECT_TRUE(TextIsSeen(label))
                << '"' << label->text().toStdString() << "\" at " << label->x() << "," << label->y();
        }
    });
}

// A terrestrial input shows its cell id and an ASI input its packet type in
// the row of the input bit rate, after the bit rate: the caption stands
// there with its text, is drawn, and the bit rate does not run into it.
TEST_F(MainWindowLookTest, TheCaptionAfterTheInputBitRateIsShownBesideIt) {
    struct Row {
        const char* file;
        int caption;  // text number
    };
    for (const Row& row : {Row{"terrestrial-input-dvbc", 29}, Row{"asi-input-dvbs", 209}}) {
        const Look& look = *std::find_if(std::begin(Looks), std::end(Looks),
                                         [&](const Look& l) { return l.file == std::string(row.file); });
        for (const char* language : Languages) {
            SCOPED_TRACE(std::string(look.file) + " " + language);
            Show(look, language);
            // The display writes the bit rate and the value beside the caption.
            model::LinkPhase = 5;
            model::OwnValues[0].Tuner = model::OwnValues[0].Status = true;
            model::InputData[0].DttBitrate = model::InputData[0].AsiBitrate = 38015000;
            model::InputData[0].DttCellId = 65535;
            model::InputData[0].AsiPacketSize = 204;
            model::RedrawInput[0] = model::True;
            window->TimerRefresh_Timer();
            const InputPanelControls& panel = window->InputPanel[0];
            QLabel* caption = panel.lblTunerIndex[7];
            ASSERT_FALSE(panel.lblInputBitrateInput->text().isEmpty());
            ASSERT_FALSE(panel.lblTuner[7]->text().isEmpty());

            EXPECT_TRUE(caption->isVisibleTo(window.get()));
            EXPECT_EQ(caption->text().toStdString(),
                      (app::GetLanguageString(language, row.caption) + " :").toStdString());
            EXPECT_TRUE(TextIsSeen(caption));
            EXPECT_TRUE(TextIsSeen(panel.lblInputBitrateInput));
            EXPECT_FALSE(TextBox(caption).intersects(TextBox(panel.lblInputBitrateInput)))
                << panel.lblInputBitrateInput->text().toStdString();
            EXPECT_FALSE(TextBox(caption).intersects(TextBox(panel.lblTuner[7])))
                << panel.lblTuner[7]->text().toStdString();
        }
    }
}

// Around the two tab sets the window shows its plain face: nothing drawn
// under them (the window's picture) peeks out of the margin above, left of
// and between them, where its edge would look like an empty tab.
TEST_F(MainWindowLookTest, TheMarginAroundTheTabSetsShowsNothingOnEveryDevice) {
    for (const Look& look : Looks) {
        SCOPED_TRACE(look.file);
        Show(look, "eng");
        const QImage shown = window->grab().toImage();
        const QRect input(window->TableInput->mapTo(window.get(), QPoint(0, 0)), window->TableInput->size());
        const QRect output(window->TableOutput->mapTo(window.get(), QPoint(0, 0)),
                           window->TableOutput->size());
        const QPoint client = window->centralWidget()->mapTo(window.get(), QPoint(0, 0));
        const QRgb face = window->palette().color(QPalette::Window).rgb();
        int stray = 0;
        QPoint first;
        for (int y = client.y(); y <= input.bottom(); ++y) {
            for (int x = client.x(); x <= output.right(); ++x) {
                const QPoint at(x, y);
                if (input.contains(at) || output.contains(at) || shown.pixel(at) == face) continue;
                if (stray++ == 0) first = at;
            }
        }
        EXPECT_EQ(stray, 0) << "first at " << first.x() << "," << first.y();
    }
}

}  // namespace
