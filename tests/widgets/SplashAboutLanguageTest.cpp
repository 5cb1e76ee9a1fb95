// The splash's fade-in, the about box's scrolling strip, links and keys, and
// the language wizard's captions, check box and buttons, driven through their
// real controls on an offscreen screen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <vector>

#include "app/LanguageTexts.h"
#include "app/StartUp.h"
#include "app/Utilities.h"
#include "app/frmAbout.h"
#include "app/frmLanguage.h"
#include "app/frmSplash.h"
#include "common/TestSupport.h"
#include "model/Settings.h"

namespace {

constexpr int Deadline = 10000;  // ms: generous, the machines are shared

// The windows under test take their language, title, credits and switches from the model's
// globals, so the fixture sets those globals before each test instead of passing arguments. A
// shutdown begun by a window is caught by the quit handler and counted, which lets the test go on
// and look at what was written.
class SplashAboutLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The shutdown's settings write lands in the temporary folder, in the same file that
        // Stored reads back.
        model::ConfigIniPath = folder.filePath("config.ini");
        app::ResetShutdownState();
        // The handler holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        app::SetQuitHandler([this] { ++quits; });
        testsupport::ClearBoxes();
        model::AppTitle = "Configurator";
        model::LanguageCode = "eng";
        model::ShowLanguageWizard = 1;
        model::ShowSplash = 1;
        // With blank credits the about box has two scroll lines. A test that wants credits sets
        // them before it builds the box.
        model::Author1 = model::Author2 = model::AuthorUrl1 = model::AuthorUrl2 = "";
        model::DataFolder = folder.path() + "/";
    }
    void TearDown() override {
        app::SetQuitHandler([] {});
        app::ResetShutdownState();
    }
    // The settings file as the shutdown left it.
    QString Stored(const QString& section, const QString& key) const {
        // A missing key comes back as an empty string, so a comparison with a real value fails
        // plainly when nothing was written.
        return QSettings(model::ConfigIniPath, QSettings::IniFormat).value(section + "/" + key).toString();
    }
    // Removed with its contents when the fixture is destroyed, which is after TearDown has run.
    QTemporaryDir folder;
    // Calls of the quit handler since SetUp. A shutdown that asks twice to quit shows up as 2.
    int quits = 0;
};

// ------------------------------------------------------------------ splash

TEST_F(SplashAboutLanguage, FadeRisesInStepsOfTenThenHoldsFullyOpaque) {
    frmSplash splash;
    // Long enough that the probe started at full opacity, due after 100 ms, falls well inside the
    // hold.
    splash.HoldMs = 400;
    std::vector<int> steps;
    bool heldWhileOpaque = false;
    QObject::connect(&splash, &frmSplash::AlphaChanged, [&](int alpha) {
        steps.push_back(alpha);
        // A quarter of the hold after full opacity: fadeIn must still be
        // running, and the window still opaque, when this fires.
        if (alpha == 255)
            QTimer::singleShot(100, &splash, [&] { heldWhileOpaque = splash.windowOpacity() == 1.0; });
    });
    splash.show();
    // Returns after the fade and the hold are over. Nothing later in this test runs events, so the
    // probe can have fired only from inside this call.
    splash.fadeIn();

    // 0, 10, ... 250 makes 26 values. The next step of ten would be 260, past the largest alpha,
    // so the fade ends with a shorter step to 255, the 27th value.
    std::vector<int> expected;
    for (int alpha = 0; alpha <= 250; alpha += 10) expected.push_back(alpha);
    expected.push_back(255);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(expected.size(), 27u);
    EXPECT_TRUE(heldWhileOpaque);
    EXPECT_EQ(splash.Alpha(), 255);
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
    EXPECT_TRUE(splash.isVisible());
}

TEST_F(SplashAboutLanguage, FadeKeepsTheProgramsEventsRunning) {
    frmSplash splash;
    splash.HoldMs = 50;
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    // Nothing but fadeIn runs an event loop here, so a tick counted by this timer proves that the
    // fade lets other timers through instead of sleeping.
    other.start(1);
    splash.show();
    splash.fadeIn();
    EXPECT_GT(ticks, 0);
}

TEST_F(SplashAboutLanguage, SplashIsInvisibleUntilFadedInAndShowsTheVersion) {
    frmSplash splash;
    // Opacity starts at zero, so showing the window before fadeIn does not flash the picture at
    // full strength.
    EXPECT_EQ(splash.Alpha(), 0);
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 0.0);
    EXPECT_EQ(splash.lblVersion->text(), app::GetVersionString());
    EXPECT_EQ(app::GetVersionString(), "4.11");
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.size(), QSize(617, 517));
}

// A splash closed and destroyed by some event during its fade must not keep
// start-up waiting, nor touch the dead window.
TEST_F(SplashAboutLanguage, FadeEndsWhenTheSplashIsDestroyedMeanwhile) {
    // On the heap because the timer below deletes it. The test must not touch the pointer once
    // fadeIn has returned.
    auto* splash = new frmSplash;
    // A hold this long makes the outcome clear: a fade that waited it out would fail the time
    // check below, while one that notices the destruction returns far earlier.
    splash->HoldMs = 60000;
    splash->show();
    QTimer::singleShot(30, [splash] { delete splash; });
    QElapsedTimer clock;
    clock.start();
    splash->fadeIn();
    EXPECT_LT(clock.elapsed(), 60000);
}

TEST_F(SplashAboutLanguage, SecondFadeCallDuringAFadeReturnsAtOnce) {
    frmSplash splash;
    splash.HoldMs = 100;
    // No alpha is negative, so -1 also exposes the case where the nested call was never reached.
    int nestedReturnedAt = -1;
    QObject::connect(&splash, &frmSplash::AlphaChanged, [&](int alpha) {
        if (alpha == 50) {
            // The signal is emitted from inside the outer fadeIn, so this call finds a fade
            // already running.
            splash.fadeIn();
            nestedReturnedAt = splash.Alpha();
        }
    });
    splash.show();
    splash.fadeIn();
    // Still 50 right after the nested call: it neither moved the fade on nor waited for its end.
    // The outer call then carries on to 255.
    EXPECT_EQ(nestedReturnedAt, 50);
    EXPECT_EQ(splash.Alpha(), 255);
}

// --------------------------------------------------------------- about box

struct ScrollCase {
    // Heights and positions share the strip's coordinates: top is where the first line stands, 0
    // is the strip's upper edge and negative values lie above it. The last field is the position
    // expected after one step.
    int top, stripHeight, lineHeight, lineCount, next;
};

TEST_F(SplashAboutLanguage, StripStartsOneLineAboveTheBottomAndWrapsBelowIt) {
    EXPECT_EQ(app::AboutLineHeight(8.25), 18);
    EXPECT_EQ(app::AboutLineHeight(12), 22);
    // The start is the strip height less one line: 61 - 18 = 43.
    EXPECT_EQ(app::AboutScrollStart(61, 18), 43);
    // A step moves the text up by one. When it would reach minus lineCount times lineHeight, the
    // top goes to the strip height instead. Two lines of 18 wrap at -36, so -34 gives -35, but -35
    // gives 61. The wrap goes to 61, just below the strip, and not to the starting 43.
    const ScrollCase cases[] = {
        {43, 61, 18, 2, 42},                        // first step from the start
        {1, 61, 18, 2, 0},                          // crossing the top edge
        {-34, 61, 18, 2, -35},                      // second line still partly shown
        {-35, 61, 18, 2, 61},                       // reaching -36: both lines gone, start below the bottom
        {61, 61, 18, 2, 60},                        // climbing again after the wrap
        {-71, 61, 18, 4, 61},                       // four lines wrap at -72
        {-70, 61, 18, 4, -71}, {0, 61, 18, 0, 61},  // no lines: wraps at once rather than running away
    };
    for (const ScrollCase& c : cases)
        EXPECT_EQ(app::AboutScrollNext(c.top, c.stripHeight, c.lineHeight, c.lineCount), c.next)
            << "top " << c.top << " lines " << c.lineCount;
}

TEST_F(SplashAboutLanguage, StripMovesWrapsAndRestartsOnEveryActivation) {
    frmAbout about;
    // One step per millisecond keeps the full climb from 43 to the wrap short.
    about.ScrollMs = 1;
    // The positions 43 and 61 used below follow from this height, the line height of 18 and the
    // two lines, so these are checked first.
    EXPECT_EQ(about.picScroll->height(), 61);
    EXPECT_EQ(about.LineHeight, 18);
    ASSERT_EQ(about.ScrollLines.size(), 2);

    about.open();
    EXPECT_TRUE(about.Scrolling);
    EXPECT_EQ(about.ScrollTop, 43);
    // Going below zero has to be seen first. After that, a position above 43 can come only from
    // the wrap.
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.ScrollTop < 0; }, Deadline));
    // Above 43 only after the wrap back to 61.
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.ScrollTop > 43; }, Deadline));
    EXPECT_LE(about.ScrollTop, 61);

    about.cmdClose->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.Scrolling);
    // With a step due every millisecond, a timer left running would move the strip during the 20
    // ms wait that follows.
    const int stopped = about.ScrollTop;
    QTest::qWait(20);
    EXPECT_EQ(about.ScrollTop, stopped);

    about.open();
    // Opening again starts from 43 and does not resume where the strip stopped.
    EXPECT_EQ(about.ScrollTop, 43);
    EXPECT_TRUE(about.Scrolling);
    about.cmdClose->click();
}

TEST_F(SplashAboutLanguage, EnterClosesTheAboutBoxWhichHasNoCloseButton) {
    frmAbout about;
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(about.cmdClose->isDefault());
    about.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // A QDialog normally treats Escape as reject and hides. This box has to stay open on it and
    // close on Enter, with Accepted as its result.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.Scrolling);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// The main window shows the box modally: its exec() returns once Enter is
// pressed, with the strip having moved meanwhile.
TEST_F(SplashAboutLanguage, ModalAboutBoxScrollsUntilEnterEndsIt) {
    frmAbout about;
    about.ScrollMs = 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Enter is held back until the strip has climbed from 43 to below 30, at least 14 steps,
        // so the box cannot be ended before it has scrolled under exec().
        if (about.isVisible() && about.ScrollTop < 30) QTest::keyClick(&about, Qt::Key_Return);
    });
    // Has to run before exec(), which blocks: the poll then ticks inside the dialog's own event
    // loop.
    poll.start(5);
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_LT(about.ScrollTop, 30);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.Scrolling);
}

TEST_F(SplashAboutLanguage, ClosingTheAboutWindowHidesItAndKeepsItLoaded) {
    auto about = std::make_unique<frmAbout>();
    // Becomes null if the box is destroyed, which tells hidden and still loaded apart from gone.
    QPointer<frmAbout> alive(about.get());
    // The unique_ptr owns the box. With this attribute set, a close could delete it a second time
    // behind the owner's back.
    about->setAttribute(Qt::WA_DeleteOnClose, false);
    about->open();
    about->close();  // refused as a close, done as Close
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(about->Scrolling);
    EXPECT_FALSE(alive.isNull());
}

TEST_F(SplashAboutLanguage, AboutCaptionsFollowTheLanguageOfEachActivation) {
    // One box serves all three languages, so the captions must be set again at each opening and
    // not just on construction.
    frmAbout about;
    about.open();
    EXPECT_EQ(about.windowTitle(), "About Configurator");
    EXPECT_EQ(about.cmdClose->text(), "Close");
    about.cmdClose->click();

    model::LanguageCode = "ita";
    about.open();
    EXPECT_EQ(about.windowTitle(), "Info Configurator");
    EXPECT_EQ(about.cmdClose->text(), "Chiudi");
    about.cmdClose->click();

    model::LanguageCode = "fra";
    about.open();
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("À propos de Configurator"));
    about.cmdClose->click();
}

TEST_F(SplashAboutLanguage, CopyrightAndCreditsNameNoOneWhenTheCreditsAreEmpty) {
    frmAbout about;
    const QStringList lines = about.lblCopyright->text().split('\n');
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.isEmpty());
        // Equality with the trimmed text shows that an empty name leaves no stray space at either
        // end of a line.
        EXPECT_EQ(line, line.trimmed()) << line.toStdString();
    }
    EXPECT_TRUE(lines[0].startsWith("Configurator"));
    EXPECT_TRUE(lines[0].contains("Copyright"));
    EXPECT_TRUE(lines[1].startsWith("Configurator"));
    // The first scroll line is blank. With no names given, the version line ends at the number,
    // without " by ".
    EXPECT_EQ(about.ScrollLines, QStringList({"", "Configurator version 4.11"}));
    EXPECT_EQ(about.lblVersion->text(), "4.11");
    EXPECT_TRUE(about.lblURL[0]->text().isEmpty());
    EXPECT_TRUE(about.lblURL[1]->text().isEmpty());
}

struct CreditCase {
    // Empty strings stand for a credit that is not given.
    const char *author1, *author2, *url1, *url2;
    QStringList scroll;
    const char* copyrightEnd;
};

TEST_F(SplashAboutLanguage, CreditLinesJoinTheNamesAndAddOnlyTheLinksGiven) {
    // The word "by" appears when at least one name is given, and " & " only between two. Links
    // follow the version line, one to a line, first before second. So an empty first name with
    // "Bob" gives "by Bob", and a lone second link still takes the third line.
    const CreditCase cases[] = {
        {"", "", "", "", {"", "Configurator version 4.11"}, "2006-2024"},
        {"Ann", "", "", "", {"", "Configurator version 4.11 by Ann"}, "2006-2024 Ann"},
        {"Ann", "Bob", "", "", {"", "Configurator version 4.11 by Ann & Bob"}, "2006-2024 Ann & Bob"},
        {"", "Bob", "", "", {"", "Configurator version 4.11 by Bob"}, "2006-2024 Bob"},
        {"Ann",
         "",
         "http://a.example/",
         "",
         {"", "Configurator version 4.11 by Ann", "http://a.example/"},
         "Ann"},
        {"", "", "", "b.html", {"", "Configurator version 4.11", "b.html"}, "2006-2024"},
        {"A", "B", "u1", "u2", {"", "Configurator version 4.11 by A & B", "u1", "u2"}, "A & B"},
    };
    for (const CreditCase& c : cases) {
        EXPECT_EQ(app::AboutScrollLines("Configurator", "4.11", c.author1, c.author2, c.url1, c.url2),
                  c.scroll);
        const QString first =
            app::AboutCopyrightText("Configurator", c.author1, c.author2).split('\n').first();
        EXPECT_TRUE(first.endsWith(c.copyrightEnd)) << first.toStdString();
    }
}

TEST_F(SplashAboutLanguage, EmptyLinkLabelOpensNothingAFilledOneOpensItsText) {
    QStringList opened;
    {
        frmAbout about;
        // Replaces the opening of a link by a record of its target, so the test starts no browser.
        about.OpenLink = [&](const QString& target) { opened << target; };
        about.show();
        QTest::mouseClick(about.lblURL[0], Qt::LeftButton);
        QTest::mouseClick(about.lblURL[1], Qt::LeftButton);
        EXPECT_TRUE(opened.isEmpty());
        about.cmdClose->click();
    }
    // Set before the second box is built. The first box, built with empty credits, has already
    // gone with its scope.
    model::AuthorUrl1 = "http://one.example/";
    model::AuthorUrl2 = "credits.html";
    frmAbout about;
    about.OpenLink = [&](const QString& target) { opened << target; };
    about.show();
    EXPECT_EQ(about.lblURL[0]->text(), "http://one.example/");
    // Clicked in reverse order, so the recorded list shows that each label opens its own text.
    QTest::mouseClick(about.lblURL[1], Qt::LeftButton);
    QTest::mouseClick(about.lblURL[0], Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({"credits.html", "http://one.example/"}));
    // The blank line, the version line and the two links.
    EXPECT_EQ(about.ScrollLines.size(), 4);
    about.cmdClose->click();
}

TEST_F(SplashAboutLanguage, AboutBoxShowsTheSplashPictureWithTheSplashSwitchedOff) {
    model::ShowSplash = 0;
    frmAbout about;
    // grab() renders the box without showing it on a screen.
    const QImage shown = about.grab().toImage();
    const QImage picture = app::SplashPixmap("splash.png").toImage();
    ASSERT_EQ(picture.size(), QSize(617, 517));
    // A few points are compared and not the whole image, because the box has its own labels, strip
    // and button on top. Equal colours at equal coordinates also mean the picture is drawn
    // unscaled from the corner.
    for (const QPoint& at : {QPoint(10, 300), QPoint(560, 250), QPoint(300, 480)})
        EXPECT_EQ(shown.pixelColor(at), picture.pixelColor(at)) << at.x() << "," << at.y();
}

// ---------------------------------------------------------- language wizard

QStringList WizardCaptions(const frmLanguage& wizard) {
    // The lists are compared element by element, so the order here must match that of
    // ExpectedCaptions.
    return {wizard.windowTitle(), wizard.frameLanguage->title(), wizard.chkNotrequest->text(),
            wizard.cmdApply->text(), wizard.cmdExit->text()};
}

QStringList ExpectedCaptions(const QString& code) {
    // Text 1 serves both the window title and the frame title. The code is passed in explicitly,
    // so the expected texts do not depend on the language the wizard has just set.
    return {app::GetLanguageString(code, 1), app::GetLanguageString(code, 1),
            app::GetLanguageString(code, 247), app::GetLanguageString(code, 75),
            app::GetLanguageString(code, 76)};
}

TEST_F(SplashAboutLanguage, ActivationSelectsTheCurrentLanguage) {
    const struct {
        const char* code;
        int option;
    } cases[] = {{"eng", 0}, {"ita", 1}, {"fra", 2}};
    for (const auto& c : cases) {
        model::LanguageCode = c.code;
        frmLanguage wizard;
        wizard.show();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(wizard.optLanguage[i]->isChecked(), i == c.option) << c.code;
        EXPECT_EQ(WizardCaptions(wizard), ExpectedCaptions(c.code));
        // Ticking the matching option on activation must not count as a pick and change the
        // language.
        EXPECT_EQ(model::LanguageCode, c.code);
        wizard.hide();
    }
}

TEST_F(SplashAboutLanguage, PickingItalianSwitchesTheCaptionsAtOnce) {
    frmLanguage wizard;
    wizard.show();
    EXPECT_EQ(WizardCaptions(wizard), ExpectedCaptions("eng"));
    EXPECT_EQ(wizard.windowTitle(), "Select Language");

    QTest::mouseClick(wizard.optLanguage[1], Qt::LeftButton);
    // The pick takes effect in the model at once, before Apply. That is why leaving by Exit keeps
    // it as well.
    EXPECT_EQ(model::LanguageCode, "ita");
    EXPECT_TRUE(wizard.optLanguage[1]->isChecked());
    EXPECT_FALSE(wizard.optLanguage[0]->isChecked());
    EXPECT_EQ(WizardCaptions(wizard), ExpectedCaptions("ita"));
    EXPECT_EQ(wizard.cmdApply->text(), "Applica");
    EXPECT_EQ(wizard.cmdExit->text(), "Esci");

    QTest::mouseClick(wizard.optLanguage[2], Qt::LeftButton);
    EXPECT_EQ(model::LanguageCode, "fra");
    EXPECT_EQ(WizardCaptions(wizard), ExpectedCaptions("fra"));
    wizard.hide();
}

TEST_F(SplashAboutLanguage, CheckBoxShowsTheStoredSettingOnActivation) {
    const struct {
        // The box says "do not show again", the reverse of the setting. Only a stored 0 ticks it;
        // 1, 2 and -1 all leave it clear.
        std::int16_t stored;
        bool ticked;
    } cases[] = {{1, false}, {0, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        model::ShowLanguageWizard = c.stored;
        frmLanguage wizard;
        wizard.show();
        EXPECT_EQ(wizard.chkNotrequest->isChecked(), c.ticked) << c.stored;
        wizard.hide();
    }
}

// The operator's tick is theirs: picking a language after ticking the box
// leaves it ticked, so Apply then stores "do not show again".
TEST_F(SplashAboutLanguage, PickingALanguageKeepsTheOperatorsTick) {
    frmLanguage wizard;
    wizard.show();
    QTest::mouseClick(wizard.chkNotrequest, Qt::LeftButton);
    ASSERT_TRUE(wizard.chkNotrequest->isChecked());
    QTest::mouseClick(wizard.optLanguage[1], Qt::LeftButton);
    // The stored setting is still 1 at this point, so refreshing the box from it along with the
    // captions would clear the tick.
    EXPECT_TRUE(wizard.chkNotrequest->isChecked());
    QTest::mouseClick(wizard.cmdApply, Qt::LeftButton);
    EXPECT_EQ(model::ShowLanguageWizard, 0);
    EXPECT_EQ(model::LanguageCode, "ita");
}

TEST_F(SplashAboutLanguage, ApplyStoresTheCheckBoxHidesTheWizardAndShowsTheMainWindow) {
    const struct {
        bool tick;
        std::int16_t stored;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        // Set again for each case, because Apply in the first one stores 0.
        model::ShowLanguageWizard = 1;
        frmLanguage wizard;
        int mainShown = 0;
        // Takes the place of showing the main window. The check inside it pins the order: by the
        // time it is called, the wizard must already be hidden.
        wizard.OnApply = [&] {
            ++mainShown;
            EXPECT_FALSE(wizard.isVisible()) << "the wizard hides before the main window shows";
        };
        wizard.show();
        if (c.tick) QTest::mouseClick(wizard.chkNotrequest, Qt::LeftButton);
        EXPECT_EQ(wizard.chkNotrequest->isChecked(), c.tick);
        QTest::mouseClick(wizard.cmdApply, Qt::LeftButton);
        EXPECT_EQ(model::ShowLanguageWizard, c.stored) << c.tick;
        EXPECT_EQ(mainShown, 1);
        EXPECT_FALSE(wizard.isVisible());
    }
}

TEST_F(SplashAboutLanguage, ExitAfterPickingItalianSavesItalianAndEndsTheProgram) {
    frmLanguage wizard;
    int mainShown = 0;
    wizard.OnApply = [&] { ++mainShown; };
    wizard.show();
    QTest::mouseClick(wizard.optLanguage[1], Qt::LeftButton);
    QTest::mouseClick(wizard.cmdExit, Qt::LeftButton);
    EXPECT_EQ(model::LanguageCode, "ita");
    EXPECT_TRUE(app::ShutdownStarted());
    // The click has already run the whole shutdown, so the count and the stored values can be read
    // without waiting.
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(mainShown, 0);
    EXPECT_EQ(Stored("config", "language"), "ita");
    EXPECT_EQ(Stored("config", "languageselect"), "1");
    // A message box raised on the way out would be listed here, and its text printed with the
    // failure.
    EXPECT_TRUE(testsupport::Boxes().isEmpty()) << testsupport::Boxes().join('\n').toStdString();
}

// Exit is no Apply: a tick in the box is not stored, so the wizard shows
// again at the next start.
TEST_F(SplashAboutLanguage, TickThenExitLeavesTheWizardSwitchedOn) {
    frmLanguage wizard;
    wizard.show();
    QTest::mouseClick(wizard.chkNotrequest, Qt::LeftButton);
    ASSERT_TRUE(wizard.chkNotrequest->isChecked());
    QTest::mouseClick(wizard.cmdExit, Qt::LeftButton);
    EXPECT_EQ(model::ShowLanguageWizard, 1);
    // The setting is written as it stood before the tick: Apply copies the box into it, Exit does
    // not.
    EXPECT_EQ(Stored("config", "languageselect"), "1");
    EXPECT_EQ(quits, 1);
}

// The window's close button leaves the program as Exit does; the shutdown
// closing the wizard again only ends the program and writes nothing more.
TEST_F(SplashAboutLanguage, ClosingTheWizardEndsTheProgramOnceWritten) {
    frmLanguage wizard;
    wizard.show();
    QTest::mouseClick(wizard.optLanguage[2], Qt::LeftButton);
    EXPECT_TRUE(wizard.close());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Stored("config", "language"), "fra");

    // The shutdown state is not reset between the two closes. The language is changed after show()
    // so that a second write would be visible: the file would then hold "ita" instead of "fra".
    model::LanguageCode = "eng";
    wizard.show();
    model::LanguageCode = "ita";
    wizard.close();
    // The second close calls the quit handler again, although it writes nothing.
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(Stored("config", "language"), "fra");
}

TEST_F(SplashAboutLanguage, WizardHasItsIconAndPicturesAndNoMinimiseOrMaximise) {
    frmLanguage wizard;
    EXPECT_FALSE(wizard.windowIcon().isNull());
    EXPECT_FALSE(wizard.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(wizard.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(wizard.windowFlags() & Qt::WindowCloseButtonHint);
    for (QPushButton* option : wizard.optLanguage) {
        EXPECT_FALSE(option->icon().isNull());
        // Matches the size of the language pictures checked below, so they are shown without
        // scaling.
        EXPECT_EQ(option->iconSize(), QSize(64, 64));
        // The language buttons carry a picture and no text, so nothing on them needs translating.
        EXPECT_TRUE(option->text().isEmpty());
    }
    for (const char* name : {"lang-eng.png", "lang-ita.png", "lang-fra.png"})
        EXPECT_EQ(app::SplashPixmap(name).size(), QSize(64, 64)) << name;
    for (const char* name : {"apply.png", "exit.png", "close.png", "language-16.png"})
        EXPECT_EQ(app::SplashPixmap(name).size(), QSize(16, 16)) << name;
}

}  // namespace
