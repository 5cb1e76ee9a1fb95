// The shipped catalogues, the converter that makes them, their installation
// into the config folder and the readers the tuning dialogs use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <set>

#include "app/Catalogues.h"
#include "app/SatelliteCatalogue.h"
#include "app/TerrestrialCatalogue.h"
#include "common/TestSupport.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "unit/CatalogueReadingFixture.h"

// Readable failure messages for Qt's texts.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// Qt's types live in the global namespace, so gtest finds these overloads by argument-dependent
// lookup only if they stay there too. Texts are quoted one by one, which makes an empty last
// element visible: { "0151" "" }.
static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& text : list) *os << " \"" << text.toStdString() << '"';
    *os << " }";
}
// A QByteArray is printed as text, line ends included, which suits the catalogue contents compared
// below.
static void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toStdString() << '"'; }

namespace {

// A file that cannot be opened and an empty file both give an empty array. Callers that must tell
// them apart check for the file or for content themselves.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are created first, so tests can write "tables/dvb-s/..." into a fresh temporary
// folder. The result is true only when the whole content was taken; an existing file is truncated.
bool WriteAll(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The lines of a catalogue file; fails the test on a line end other than CR LF.
QList<QByteArray> CrLfLines(const QByteArray& content) {
    // These checks are non-fatal: a wrong line end is reported and the lines are still returned,
    // so the caller's own checks run as well.
    EXPECT_TRUE(content.endsWith("\r\n"));
    // Splitting "a\r\nb\r\n" at the line feed gives "a\r", "b\r" and an empty element. The last is
    // no line of the file and goes; the carriage returns are checked and cut off below.
    QList<QByteArray> lines = content.split('\n');
    lines.removeLast();  // after the final line end
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << "line without CR LF: " << line.constData();
        line.chop(1);
        // After the cut a carriage return can only stand inside the line, where a reader of the
        // list would take it as part of a value.
        EXPECT_FALSE(line.contains('\r')) << "bare CR in: " << line.constData();
    }
    return lines;
}

// A catalogue in its sections: name -> key/value pairs in file order, and the
// order of the sections.
struct Catalogue {
    QList<QByteArray> comments;  // lines before the first section
    // Needed beside the map, because QMap sorts its keys and would lose the order in which the
    // file has its sections.
    QList<QByteArray> order;
    QMap<QByteArray, QList<std::pair<QByteArray, QByteArray>>> sections;

    // The values of a section without its count line, in file order. An unknown section gives an
    // empty list, so a caller that looks for an entry in it fails instead of crashing.
    QList<QByteArray> Entries(const QByteArray& section) const {
        QList<QByteArray> entries;
        for (const auto& [key, value] : sections.value(section))
            if (key != "0") entries << value;
        return entries;
    }
};

// Goes through the lines once with the current section as its only state. Lines before the first
// header are kept as comments, later ones must be key=value pairs. Problems are reported as test
// failures and parsing goes on.
Catalogue Parse(const QByteArray& content) {
    Catalogue catalogue;
    QByteArray current;
    for (const QByteArray& line : CrLfLines(content)) {
        if (line.startsWith('[')) {
            EXPECT_TRUE(line.endsWith(']')) << line.constData();
            current = line.mid(1, line.size() - 2);
            EXPECT_FALSE(catalogue.sections.contains(current)) << "section twice: " << current.constData();
            catalogue.order << current;
            // The bare index creates the section in the map. Without it a header with no lines
            // below it would be missing from the map, and a second header of that name would not
            // be noticed.
            catalogue.sections[current];
        } else if (current.isEmpty()) {
            catalogue.comments << line;
        } else {
            // Only the first "=" separates, so a value may hold further ones. An index of 0 fails
            // too, as the key would be empty.
            const qsizetype equals = line.indexOf('=');
            EXPECT_GT(equals, 0) << line.constData();
            catalogue.sections[current].append({line.left(equals), line.mid(equals + 1)});
        }
    }
    return catalogue;
}

// The shape every catalogue has: two comment lines, "[List]", then one
// section per key in list order, each "0" = N first and then "1".."N".
void ExpectCatalogueShape(const Catalogue& catalogue) {
    // The fatal checks leave only this function, not the test that called it; the caller's later
    // checks still run. They guard the accesses to the first element below.
    ASSERT_EQ(catalogue.comments.size(), 2);
    for (const QByteArray& comment : catalogue.comments) EXPECT_TRUE(comment.startsWith("; "));
    ASSERT_FALSE(catalogue.order.isEmpty());
    EXPECT_EQ(catalogue.order.front(), "List");
    QList<QByteArray> keys;
    for (const auto& [key, name] : catalogue.sections.value("List")) {
        // Four digits with leading zeros make byte order and number order the same, which the
        // sorting check below relies on: "0090" comes before "0130", while "90" would come after
        // it.
        EXPECT_TRUE(QRegularExpression("^[0-9]{4}$").match(QString::fromLatin1(key)).hasMatch())
            << key.constData();
        EXPECT_FALSE(name.isEmpty()) << key.constData();
        keys << key;
    }
    // Compares the whole sequence after "[List]", so a missing section, an extra one and two
    // swapped ones are all found here.
    EXPECT_EQ(catalogue.order.mid(1), keys) << "one section per key, in list order";
    QList<QByteArray> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted) << "listed in key order";
    for (const QByteArray& key : keys) {
        const auto& pairs = catalogue.sections.value(key);
        ASSERT_FALSE(pairs.isEmpty()) << key.constData();
        EXPECT_EQ(pairs.front().first, "0") << key.constData();
        // The pairs include the count line itself: "0=2" with entries 1 and 2 makes three pairs,
        // and 3 - 1 is the announced 2. A count that is no number reads as 0 and fails unless the
        // section has no entries.
        EXPECT_EQ(pairs.front().second.toInt(), pairs.size() - 1) << key.constData();
        // Starts behind the count line, so the index in the list is also the number the key must
        // have.
        for (int n = 1; n < pairs.size(); ++n) {
            EXPECT_EQ(pairs[n].first, QByteArray::number(n)) << key.constData();
            EXPECT_FALSE(pairs[n].second.isEmpty()) << key.constData() << " entry " << n;
        }
    }
}

// Accepts printable ASCII and the two line end characters; a tab or DEL is refused. The cast is
// needed where char is signed, as bytes from 0x80 up would be negative there and never exceed
// 0x7e.
bool AsciiOnly(const QByteArray& content) {
    for (char c : content)
        if (static_cast<unsigned char>(c) > 0x7e || (c < 0x20 && c != '\r' && c != '\n')) return false;
    return true;
}

// The path compiled in as DEVSIM_PATH leads to the build folder; the converter is expected beside
// that program.
QString BuildDir() { return QFileInfo(QStringLiteral(DEVSIM_PATH)).absolutePath(); }
QString Converter() { return BuildDir() + QStringLiteral("/catalogue-convert"); }

struct ConverterRun {
    // Stays -1 when the converter does not start, does not finish in time or crashes, so a check
    // for an exit code of 0, 1 or 2 cannot pass by accident.
    int exitCode = -1;
    QString output;  // stdout and stderr
};

// Runs the converter to its end and returns exit code and output together, so that a failed check
// can show what the converter printed.
ConverterRun RunConverter(const QStringList& arguments) {
    QProcess process;
    // Warnings and errors come in one stream, so the tests can look for a message without knowing
    // which channel it was written to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments go over as a list and not through a shell, so paths with blanks need no
    // quoting.
    process.start(Converter(), arguments);
    ConverterRun run;
    // The limit is two minutes. The wait also fails when the program could not be started, and
    // that run ends with the same text.
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process to be gone; otherwise the QProcess would be destroyed while
        // its process still runs.
        process.waitForFinished();
        run.output = "did not finish";
        return run;
    }
    // After a crash exitCode() has no meaning, so only a normal exit passes its code on.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

// First line where two files differ, for a readable failure.
QString FirstDifference(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> left = a.split('\n'), right = b.split('\n');
    // Runs to the end of the longer file. Where the shorter one has no line left, "<end>" takes
    // its place, so additional lines at the end are reported as a difference too.
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const QByteArray l = i < left.size() ? left[i] : "<end>", r = i < right.size() ? right[i] : "<end>";
        // The raw lines are compared but shown trimmed: two lines that differ only in their line
        // end appear with the same text. Lines count from 1 in the message.
        if (l != r) return QString("line %1: \"%2\" / \"%3\"").arg(i + 1).arg(l.trimmed(), r.trimmed());
    }
    return QString();
}

// Where the distribution's scan tables are installed. They are optional; the test that compares
// with them is skipped when the folder is not there.
const char* const ScanTables = "/usr/share/dvb";

}  // namespace

// --- The shipped pair -----------------------------------------------------

TEST(CatalogueFiles, ShippedPairIsInTheResourcesAndEqualsTheCommittedFiles) {
    for (const QString& name : app::CatalogueFileNames) {
        const QByteArray shipped = app::ShippedCatalogue(name);
        // Checked before the comparison, because ReadAll gives an empty array for an unreadable
        // file: two empty contents would be equal and prove nothing.
        ASSERT_FALSE(shipped.isEmpty()) << name.toStdString();
        EXPECT_EQ(shipped, ReadAll(QStringLiteral(TEST_SOURCE_DIR "/resources/catalogues/") + name))
            << name.toStdString();
    }
    // A name outside the pair yields empty content, not an error.
    EXPECT_TRUE(app::ShippedCatalogue("config.ini").isEmpty());
}

TEST(CatalogueFiles, ShippedPairHasTheCatalogueShape) {
    for (const QString& name : app::CatalogueFileNames) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray content = app::ShippedCatalogue(name);
        EXPECT_TRUE(AsciiOnly(content));
        // Parse brings checks of its own, on line ends, section headers and pairs, so this line
        // covers more than the shape.
        ExpectCatalogueShape(Parse(content));
    }
}

// Reads the list key by key and the entries of each satellite in file order, comparing every entry
// with the one before it. Keys, field counts, value ranges, order and duplicates are checked in
// that one pass.
TEST(CatalogueFiles, ShippedSatellitesHoldOnlyReceivableSortedDistinctTransponders) {
    const Catalogue catalogue = Parse(app::ShippedCatalogue("transponder.ini"));
    const auto& list = catalogue.sections.value("List");
    // Without this an empty list would skip the loop below, and just the last check would fail.
    ASSERT_FALSE(list.isEmpty());
    bool hotBird = false;
    // Empty at first, which sorts before any key, so the first satellite needs no special case.
    // The strict comparison below refuses a key listed twice.
    QByteArray previousKey;
    for (const auto& [key, name] : list) {
        if (key == "0130") hotBird = name == "Hot Bird";
        SCOPED_TRACE(key.toStdString());
        EXPECT_LT(previousKey, key) << "one satellite per orbital position, in key order";
        previousKey = key;
        EXPECT_FALSE(catalogue.Entries(key).isEmpty()) << "a satellite without transponders";
        // Frequency 0 with no polarization sorts before any real transponder. Pairs compare by
        // frequency first, then by polarization, so 10719 H comes before 10719 V.
        std::pair<int, QByteArray> previous{0, QByteArray()};
        std::set<std::pair<int, QByteArray>> seen;
        for (const QByteArray& entry : catalogue.Entries(key)) {
            const QList<QByteArray> fields = entry.split(',');
            // Seven fields, as in "10719,V,27500,DVBS,3/4,QPSK,V". Fatal, because the lines below
            // index up to field 6.
            ASSERT_EQ(fields.size(), 7) << entry.constData();
            bool numeric = false;
            const int frequency = fields[0].toInt(&numeric);
            ASSERT_TRUE(numeric) << entry.constData();
            // Frequencies are in MHz and may lie in one of two separate ranges; both ends belong
            // to them, so 12750 is accepted and 12751 is not.
            EXPECT_TRUE((frequency >= 3400 && frequency <= 4200) ||
                        (frequency >= 10700 && frequency <= 12750))
                << entry.constData();
            EXPECT_TRUE(fields[1] == "V" || fields[1] == "H") << entry.constData();
            const int symbolRate = fields[2].toInt(&numeric);
            EXPECT_TRUE(numeric && symbolRate >= 100 && symbolRate <= 45000) << entry.constData();
            // Circular polarization: right-hand on 13 V, left-hand on 18 V.
            if (fields[6] == "R" || fields[6] == "L") {
                // Field 1 holds only V or H, the form the readers turn into an LNB power code,
                // while field 6 keeps the real polarization. So "R" needs a V in field 1 and "L"
                // an H.
                EXPECT_EQ(fields[1], fields[6] == "R" ? "V" : "H") << entry.constData();
            }
            const std::pair<int, QByteArray> here{frequency, fields[1]};
            // Equal neighbours pass here on purpose of the next check: a repeated transponder is
            // reported there as a duplicate and not here as an error of order.
            EXPECT_LE(previous, here) << "sorted by frequency, then polarization: " << entry.constData();
            previous = here;
            // The set knows all earlier transponders of this satellite, so a repetition is found
            // even where the order is broken and the two do not stand side by side.
            EXPECT_FALSE(seen.count(here)) << "a transponder twice: " << entry.constData();
            seen.insert(here);
        }
    }
    EXPECT_TRUE(hotBird) << "key 0130 is Hot Bird, the satellite selected at start-up";
}

TEST(CatalogueFiles, ShippedRegionsNameTheirChannelsByTheBandPlans) {
    const Catalogue catalogue = Parse(app::ShippedCatalogue("terrestrial.ini"));
    const auto& list = catalogue.sections.value("List");
    // The loop below compares neighbours and would pass without a word on an empty or one-line
    // list.
    ASSERT_GE(list.size(), 3);
    // Numbered consecutively so that the default region 0146 is the CEPT plan.
    for (int i = 1; i < list.size(); ++i) EXPECT_EQ(list[i].first.toInt(), list[i - 1].first.toInt() + 1);
    // Looks names up by key. The immediately called lambda lets the finished map be const.
    const QMap<QByteArray, QByteArray> names = [&] {
        QMap<QByteArray, QByteArray> map;
        for (const auto& [key, name] : list) map[key] = name;
        return map;
    }();
    EXPECT_EQ(names.value("0146"), "Europe (CEPT plan)");
    // With the default region in row 0, choosing it by key and falling back to the first row could
    // not be told apart.
    EXPECT_NE(list.front().first, "0146") << "the default region is not the first row";

    for (const auto& [key, name] : list) {
        SCOPED_TRACE(key.toStdString());
        double previous = 0;
        for (const QByteArray& entry : catalogue.Entries(key)) {
            const QList<QByteArray> fields = entry.split(',');
            ASSERT_EQ(fields.size(), 5) << entry.constData();
            // Decimals must end in a digit other than 0: "474", "177.5" and "473.833" pass,
            // "474.0" and "177.50" do not.
            EXPECT_TRUE(QRegularExpression("^[0-9]+(\\.[0-9]*[1-9])?$")
                            .match(QString::fromLatin1(fields[1]))
                            .hasMatch())
                << "MHz with only the decimals needed: " << entry.constData();
            const double frequency = fields[1].toDouble();
            // Strictly greater, so the check covers order and duplicates at once. The start value
            // 0 also refuses a frequency of 0.
            EXPECT_GT(frequency, previous) << "sorted, one entry per frequency: " << entry.constData();
            previous = frequency;
            // The band codes 0, 1 and 2 are what ChannelBandText shows as 6, 7 and 8 MHz; it shows
            // "N.D." for anything else.
            EXPECT_TRUE(fields[4] == "0" || fields[4] == "1" || fields[4] == "2") << entry.constData();
        }
    }

    struct Expected {
        const char* region;
        const char* entry;
    };
    // One of each naming rule: Band III and UHF of the CEPT plan, the
    // +/-167 kHz offset carriers, Australia's VHF channel 9A and +125 kHz
    // offsets, Sydney's services from the table's comments, Taiwan's 6 MHz
    // plan, the cable hyperband and UHF channels and plain frequencies, and
    // the UK table's own labels.
    const Expected expected[] = {
        {"0146", "E5,177.5,DVBT,QAM/AUTO,1"},      {"0146", "E21,474,DVBT,QAM/AUTO,2"},
        {"0146", "E69,858,DVBT,QAM/AUTO,2"},       {"0147", "E21-,473.833,DVBT,QAM/AUTO,2"},
        {"0147", "E21+,474.167,DVBT,QAM/AUTO,2"},  {"0144", "CH9A,205.5,DVBT,QAM/AUTO,1"},
        {"0144", "CH6+,177.625,DVBT,QAM/AUTO,1"},  {"0145", "CH8+ TCN,191.625,DVBT,QAM/64,1"},
        {"0145", "CH29+ TSN,536.625,DVBT,QPSK,1"}, {"0150", "CH23,527,DVBT,QAM/AUTO,0"},
        {"0149", "S24,330,DVBC,QAM/256,2"},        {"0149", "K24,498,DVBC,QAM/256,2"},
        {"0149", "114MHz,114,DVBC,QAM/256,2"},     {"0151", "C23 BBC A,490,DVBT,QAM/64,2"},
        {"0148", "E21,474,DVBT2,QAM/AUTO,2"},
    };
    // The whole entry must match, so name, frequency, system, modulation and band code are checked
    // together. The names follow from the frequency: E21 is 474 MHz, and 473.833 lies 0.167 below
    // it, hence "E21-".
    for (const Expected& e : expected)
        EXPECT_TRUE(catalogue.Entries(e.region).contains(e.entry)) << e.region << ": " << e.entry;
}

// Converts the installed tables into a temporary folder and compares the result byte by byte with
// the shipped pair, which shows whether the committed files still match converter and tables.
TEST(CatalogueFiles, CommittedPairIsAFreshConversion) {
    if (!QFileInfo(ScanTables).isDir()) GTEST_SKIP() << "no scan tables installed (package dtv-scan-tables)";
    ASSERT_TRUE(QFileInfo(Converter()).isExecutable()) << Converter().toStdString();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const ConverterRun run = RunConverter({"--tables", ScanTables, "--out", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const QString& name : app::CatalogueFileNames) {
        const QByteArray fresh = ReadAll(out.filePath(name));
        const QByteArray shipped = app::ShippedCatalogue(name);
        // The second line names the source and its version. value(1) gives an empty array when a
        // file has no second line.
        const QByteArray freshSource = fresh.split('\n').value(1),
                         shippedSource = shipped.split('\n').value(1);
        // Other table versions give other catalogues, so a difference would say nothing about the
        // converter. The skip leaves the test at the first such file; the second is then not
        // compared.
        if (freshSource != shippedSource)
            GTEST_SKIP() << "the installed tables are not those of the committed pair: "
                         << freshSource.trimmed().constData() << " / " << shippedSource.trimmed().constData();
        // Compared as a plain truth value, so a failure does not print two complete catalogues;
        // FirstDifference names the one line that matters.
        EXPECT_TRUE(fresh == shipped)
            << name.toStdString() << " differs from a fresh conversion at "
            << FirstDifference(fresh, shipped).toStdString() << "; copy build/catalogues/"
            << name.toStdString() << " into resources/catalogues/";
    }
}

// --- The converter on tables of our own -----------------------------------

namespace {

// Takes the values as text in the units of the scan tables, kHz and symbols per second: "10719000"
// and "27500000" become 10719 and 27500 in the catalogue. As text, invalid values can be written
// too. Anything passed as extra must bring its own tab and line end.
QByteArray SatelliteSection(const char* frequency, const char* polarization, const char* symbolRate,
                            const char* extra = "") {
    return QByteArray("[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = ") + frequency +
           "\n\tPOLARIZATION = " + polarization + "\n\tSYMBOL_RATE = " + symbolRate +
           "\n\tINNER_FEC = 3/4\n" + extra + "\tINVERSION = AUTO\n\n";
}

// Frequency and bandwidth are in Hz, so "177500000" becomes 177.5 in the catalogue. The name is
// the section header, normally "CHANNEL"; the United Kingdom table carries its channel label
// there. Cable sections pass an empty bandwidth.
QByteArray TerrestrialSection(const char* frequency, const char* bandwidth, const char* name = "CHANNEL",
                              const char* system = "DVBT") {
    return QByteArray("[") + name + "]\n\tDELIVERY_SYSTEM = " + system + "\n\tFREQUENCY = " + frequency +
           "\n\tBANDWIDTH_HZ = " + bandwidth + "\n\tMODULATION = QAM/64\n\tINVERSION = AUTO\n\n";
}

// A small tables folder with one table per rule of the conversion.
void WriteTables(const QString& dir) {
    // Hot Bird: out of order, a second stream of one carrier, a half-MHz
    // frequency, circular polarization, the ends of the tuner's ranges.
    WriteAll(dir + "/dvb-s/Hotbird-13.0E",
             "# Hotbird 13E\n" + SatelliteSection("12750000", "HORIZONTAL", "45000000") +
                 SatelliteSection("10719000", "VERTICAL", "27500000", "\tSTREAM_ID = 1\n") +
                 SatelliteSection("10719000", "VERTICAL", "27500000", "\tSTREAM_ID = 2\n") +
                 SatelliteSection("10719000", "HORIZONTAL", "27500000") +
                 SatelliteSection("10723500", "HORIZONTAL", "29900000", "\tMODULATION = PSK/8\n") +
                 SatelliteSection("11700000", "RIGHT", "22000000") +
                 SatelliteSection("11700000", "LEFT", "22000000") +
                 SatelliteSection("3400000", "VERTICAL", "100000") +
                 // Outside what the tuner receives: left out.
                 SatelliteSection("9750000", "VERTICAL", "27500000") +
                 SatelliteSection("12751000", "VERTICAL", "27500000") +
                 SatelliteSection("4201000", "VERTICAL", "27500000") +
                 SatelliteSection("11000000", "VERTICAL", "99000") +
                 SatelliteSection("11000000", "VERTICAL", "45001000"));
    // A second table of 13.0E, read after the first: a transponder the first
    // lists is taken from the first only, the others are added.
    WriteAll(dir + "/dvb-s/Hotbird-13B-13.0E", SatelliteSection("10719000", "VERTICAL", "22000000") +
                                                   SatelliteSection("11000000", "VERTICAL", "27500000"));
    // Every table of the package is taken, whatever its comments name; two
    // tables of one position without a name of our own are named after both.
    WriteAll(dir + "/dvb-s/Astra-19.2E",
             "# Channel table for Astra 1KR at 19.2E\n# Source: http://www.LyngSat.com/x\n" +
                 SatelliteSection("11362000", "HORIZONTAL", "22000000"));
    // First of two tables of the position 7.0E. Its 10721 H has the symbol rate 22000.
    WriteAll(dir + "/dvb-s/Eutelsat-7A-7.0E", SatelliteSection("10721000", "HORIZONTAL", "22000000"));
    // Repeats 10721 H with 27500, which must not appear in the result, and adds 10762 V, which
    // must. Section 0070 therefore has two entries and keeps the 22000 of the first table.
    WriteAll(dir + "/dvb-s/Eutelsat-7B-7.0E", SatelliteSection("10721000", "HORIZONTAL", "27500000") +
                                                  SatelliteSection("10762000", "VERTICAL", "30000000"));
    // West positions count on eastwards in tenths of a degree: 3600 - 1350 gives the key 2250. The
    // "_C" of the file name appears as "(C band)".
    WriteAll(dir + "/dvb-s/AMC10_C-135.0W", SatelliteSection("3720000", "HORIZONTAL", "27690000"));
    // Nothing the tuner receives: no satellite.
    WriteAll(dir + "/dvb-s/Faraway-160.0E", SatelliteSection("20000000", "HORIZONTAL", "27500000"));
    // A file whose name has no orbital position. It is reported and left out, and the run still
    // succeeds.
    WriteAll(dir + "/dvb-s/README", "no table\n");
    // Thor, a west position; a section it cannot read is left out with a warning.
    WriteAll(dir + "/dvb-s/Thor-1.0W", SatelliteSection("10747000", "HORIZONTAL", "25000000") +
                                           SatelliteSection("10778000", "CIRCULAR", "1"));

    // Seven sections, of which five become entries. The DVB-T2 section at 474 MHz and the one with
    // 5 MHz bandwidth give none. 100 MHz has no channel in the plan and is named "100MHz"; 850.167
    // lies 0.167 above 850 and becomes "E68+".
    WriteAll(dir + "/dvb-t/auto-Default",
             TerrestrialSection("474000000", "8000000") + TerrestrialSection("177500000", "7000000") +
                 TerrestrialSection("474000000", "8000000", "CHANNEL", "DVBT2") +
                 TerrestrialSection("473833000", "8000000") + TerrestrialSection("850167000", "8000000") +
                 TerrestrialSection("100000000", "8000000") + TerrestrialSection("600000000", "5000000"));
    // The comment before a section can name its service. CH8 agrees with 191.625 MHz, so the name
    // becomes "CH8+ TCN". The second comment says CH9 while 177.5 MHz is CH6 in the band plan: the
    // plan wins, the service is dropped and a warning is printed.
    WriteAll(dir + "/dvb-t/au-Sydney",
             "# Sydney\n#\n# ## Service - Channel - Network owner\n#\n"
             "## TCN - CH8 - Nine Network\n" +
                 TerrestrialSection("191625000", "7000000") + "## XYZ - CH9 - Nobody\n" +
                 TerrestrialSection("177500000", "7000000"));
    // A 6 MHz plan: 533 MHz is CH24, one step above the CH23 at 527 MHz, and gets the band code 0.
    WriteAll(dir + "/dvb-t/auto-Taiwan", TerrestrialSection("533000000", "6000000"));
    // Cable sections without a bandwidth get the band code 2, and "DVBC/ANNEX_A" is shortened to
    // "DVBC". The frequencies cover the three kinds of name: S24, K24 and the plain "114MHz".
    WriteAll(dir + "/dvb-c/de-Kabel_Deutschland-Hannover",
             TerrestrialSection("330000000", "", "CHANNEL", "DVBC/ANNEX_A") +
                 TerrestrialSection("114000000", "", "CHANNEL", "DVBC/ANNEX_A") +
                 TerrestrialSection("498000000", "", "CHANNEL", "DVBC/ANNEX_A"));
    // The section headers are the channel names here and are taken over unchanged. The sections
    // stand out of order, so the result also shows the sorting by frequency.
    WriteAll(dir + "/dvb-t/uk-CrystalPalace", TerrestrialSection("490000000", "8000000", "C23 BBC A") +
                                                  TerrestrialSection("482000000", "8000000", "C22 ARQ A"));
}

}  // namespace

// Runs the converter over the tables of WriteTables and compares both results with complete
// expected texts, then looks at the messages and at the dependency file. A change to a table above
// needs the matching change in the texts below.
TEST(CatalogueConverter, AppliesTheConversionRulesToEachTable) {
    ASSERT_TRUE(QFileInfo(Converter()).isExecutable()) << Converter().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteTables(dir.filePath("tables"));
    // Two packages in the form of dpkg's status file. The version must come from the paragraph of
    // dtv-scan-tables and not from the first "Version" line, which belongs to another package.
    WriteAll(dir.filePath("status"),
             "Package: other\nVersion: 9\n\nPackage: dtv-scan-tables\nStatus: install ok "
             "installed\nVersion: 0+git20190925.6d01903-0.1\n\n");
    // The output folder does not exist yet; the converter has to create it, and the dependency
    // file goes into the same folder.
    const ConverterRun run =
        RunConverter({"--tables", dir.filePath("tables"), "--out", dir.filePath("out"), "--dpkg-status",
                      dir.filePath("status"), "--depfile", dir.filePath("out/catalogues.d")});
    // Sections and files that were left out are warnings only, so the exit code must still be 0
    // with these tables.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("dvb-s/README: no orbital position in the name, left out"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("polarization \"CIRCULAR\"")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("bandwidth \"5000000\"")) << run.output.toStdString();
    // From the second Sydney section: its comment and the channel that its frequency has in the
    // plan disagree.
    EXPECT_TRUE(run.output.contains("comment names CH9, the band plan CH6")) << run.output.toStdString();

    const QByteArray source = "; source: Debian package dtv-scan-tables 0+git20190925.6d01903-0.1\r\n";
    const QByteArray transponder = ReadAll(dir.filePath("out/transponder.ini"));
    ExpectCatalogueShape(Parse(transponder));
    // The first line is cut off before the comparison; ExpectCatalogueShape has checked that it is
    // a comment. Section 0130 gets seven transponders from its first table, the two streams of
    // 10719 V counting once, and 11000 V from the second, so eight. 10723500 kHz is rounded up to
    // 10724.
    EXPECT_EQ(transponder.mid(transponder.indexOf("\r\n") + 2),
              source +
                  "[List]\r\n0070=Eutelsat 7A / Eutelsat 7B\r\n0130=Hot Bird\r\n0192=Astra 1\r\n"
                  "2250=AMC10 (C band)\r\n3590=Thor\r\n"
                  "[0070]\r\n0=2\r\n"
                  "1=10721,H,22000,DVBS,3/4,QPSK,H\r\n"
                  "2=10762,V,30000,DVBS,3/4,QPSK,V\r\n"
                  "[0130]\r\n0=8\r\n"
                  "1=3400,V,100,DVBS,3/4,QPSK,V\r\n"
                  "2=10719,H,27500,DVBS,3/4,QPSK,H\r\n"
                  "3=10719,V,27500,DVBS,3/4,QPSK,V\r\n"
                  "4=10724,H,29900,DVBS,3/4,8PSK,H\r\n"
                  "5=11000,V,27500,DVBS,3/4,QPSK,V\r\n"
                  "6=11700,H,22000,DVBS,3/4,QPSK,L\r\n"
                  "7=11700,V,22000,DVBS,3/4,QPSK,R\r\n"
                  "8=12750,H,45000,DVBS,3/4,QPSK,H\r\n"
                  "[0192]\r\n0=1\r\n1=11362,H,22000,DVBS,3/4,QPSK,H\r\n"
                  "[2250]\r\n0=1\r\n1=3720,H,27690,DVBS,3/4,QPSK,H\r\n"
                  "[3590]\r\n0=1\r\n1=10747,H,25000,DVBS,3/4,QPSK,H\r\n")
        << transponder.constData();

    const QByteArray terrestrial = ReadAll(dir.filePath("out/terrestrial.ini"));
    ExpectCatalogueShape(Parse(terrestrial));
    // Regions without a table are left out and their keys stay unused: 0144, 0147 and 0148 are
    // missing here while the others keep their numbers. So 0146 is the CEPT plan whatever tables
    // are installed.
    EXPECT_EQ(
        terrestrial.mid(terrestrial.indexOf("\r\n") + 2),
        source +
            "[List]\r\n0145=Australia - Sydney\r\n0146=Europe (CEPT plan)\r\n"
            "0149=Germany - cable Hannover (DVB-C)\r\n0150=Taiwan\r\n"
            "0151=United Kingdom - Crystal Palace\r\n"
            "[0145]\r\n0=2\r\n1=CH6,177.5,DVBT,QAM/64,1\r\n2=CH8+ TCN,191.625,DVBT,QAM/64,1\r\n"
            "[0146]\r\n0=5\r\n1=100MHz,100,DVBT,QAM/64,2\r\n2=E5,177.5,DVBT,QAM/64,1\r\n"
            "3=E21-,473.833,DVBT,QAM/64,2\r\n4=E21,474,DVBT,QAM/64,2\r\n5=E68+,850.167,DVBT,QAM/64,2\r\n"
            "[0149]\r\n0=3\r\n1=114MHz,114,DVBC,QAM/64,2\r\n2=S24,330,DVBC,QAM/64,2\r\n"
            "3=K24,498,DVBC,QAM/64,2\r\n"
            "[0150]\r\n0=1\r\n1=CH24,533,DVBT,QAM/64,0\r\n"
            "[0151]\r\n0=2\r\n1=C22 ARQ A,482,DVBT,QAM/64,2\r\n2=C23 BBC A,490,DVBT,QAM/64,2\r\n")
        << terrestrial.constData();

    // The build converts again when a table it read changes.
    const QByteArray depfile = ReadAll(dir.filePath("out/catalogues.d"));
    EXPECT_TRUE(depfile.contains("transponder.ini")) << depfile.constData();
    // Both tables of a shared position must be listed, also the one that only adds transponders;
    // otherwise a change to it would not start a new conversion.
    EXPECT_TRUE(depfile.contains("dvb-s/Hotbird-13.0E")) << depfile.constData();
    EXPECT_TRUE(depfile.contains("dvb-s/Hotbird-13B-13.0E")) << depfile.constData();
    EXPECT_TRUE(depfile.contains("dvb-c/de-Kabel_Deutschland-Hannover")) << depfile.constData();
    // A file that does not exist must not be named, as a build tool would look for a way to make
    // it.
    EXPECT_FALSE(depfile.contains("auto-Australia"))
        << "a missing table is no input: " << depfile.constData();
}

// Covers the limits of the call: a missing status file is tolerated, a tables folder that is not
// there gives exit code 1, an option without its value exit code 2.
TEST(CatalogueConverter, NamesAnUnknownPackageVersionAndRefusesAnEmptyTablesFolder) {
    ASSERT_TRUE(QFileInfo(Converter()).isExecutable());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One small table for each of the two catalogues, enough for a successful run.
    WriteAll(dir.filePath("tables/dvb-s/Thor-1.0W"), SatelliteSection("10747000", "HORIZONTAL", "25000000"));
    WriteAll(dir.filePath("tables/dvb-t/auto-Taiwan"), TerrestrialSection("533000000", "6000000"));
    ConverterRun run = RunConverter({"--tables", dir.filePath("tables"), "--out", dir.filePath("out"),
                                     "--dpkg-status", dir.filePath("no-status")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The line ends on both sides tie the text to one complete line, so nothing may follow
    // "version unknown".
    EXPECT_TRUE(ReadAll(dir.filePath("out/terrestrial.ini"))
                    .contains("\r\n; source: dtv-scan-tables, version unknown\r\n"));

    run = RunConverter({"--tables", dir.filePath("nothing"), "--out", dir.filePath("out2")});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    // A refused run must not leave a catalogue behind that could pass for a result.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out2/transponder.ini")));
    EXPECT_EQ(RunConverter({"--tables"}).exitCode, 2);
}

// --- Installing into the config folder -------------------------------------

TEST(InstallCatalogues, CopiesBothWhenMissing) {
    // A fresh folder that exists but is empty, the state InstallCatalogues expects at a first
    // start.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    EXPECT_TRUE(app::InstallCatalogues(config.path()));
    for (const QString& name : app::CatalogueFileNames) {
        // Compares bytes, so a changed line end in the copy would be noticed.
        EXPECT_EQ(ReadAll(config.filePath(name)), app::ShippedCatalogue(name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo(config.filePath(name)).isWritable())
            << "an ordinary file the operator may edit";
    }
    // Installing again changes nothing.
    EXPECT_TRUE(app::InstallCatalogues(config.path() + "/"));
}

// Places one file of the operator in the folder, installs, and checks that this file is unchanged
// while the other one has been added.
TEST(InstallCatalogues, NeverReplacesTheOperatorsFiles) {
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"transponder.ini", "[List]\r\n9999=My own satellite\r\n"},
        {"terrestrial.ini", "[List]\r\n0146=My region\r\n"},
        {"transponder.ini", ""},  // even an empty file is the operator's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir config;
        // Written before the installation; the assertion makes sure the file is really there,
        // since without it the copy would be rightful.
        ASSERT_TRUE(WriteAll(config.filePath(c.name), c.content));
        EXPECT_TRUE(app::InstallCatalogues(config.path()));
        EXPECT_EQ(ReadAll(config.filePath(c.name)), c.content);
        for (const QString& other : app::CatalogueFileNames)
            if (other != c.name) {
                // An existing file holds back only its own copy and not the other's.
                EXPECT_EQ(ReadAll(config.filePath(other)), app::ShippedCatalogue(other));
            }
    }
}

// Here a folder stands where a catalogue should go. The call must return false, leave the folder
// alone and still copy the second file, so one failure does not end the work.
TEST(InstallCatalogues, ReportsWhatItCannotInstallAndInstallsTheRest) {
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkdir("transponder.ini"));
    EXPECT_FALSE(app::InstallCatalogues(config.path()));
    EXPECT_TRUE(QFileInfo(config.filePath("transponder.ini")).isDir());
    EXPECT_EQ(ReadAll(config.filePath("terrestrial.ini")), app::ShippedCatalogue("terrestrial.ini"));

    // A config folder that is not there is not created here (start-up does that).
    EXPECT_FALSE(app::InstallCatalogues(config.filePath("missing")));
    // The failed call must not have created the folder on its way.
    EXPECT_FALSE(QFileInfo::exists(config.filePath("missing")));
}

// --- Reading the satellite catalogue ---------------------------------------

namespace {

using app::TerrestrialCatalogueUser;

// Fixed catalogues from the test data, separate from the shipped pair. The tests below state their
// counts and rows, such as 12 satellites and 93 transponders, so a change to these files means
// changing those numbers.
const QString ExampleTransponders = QStringLiteral(TEST_DATA_DIR "/catalogues/transponder.ini");
const QString ExampleTerrestrial = QStringLiteral(TEST_DATA_DIR "/catalogues/terrestrial.ini");


// The three cells of a transponder row (frequency, polarization, symbol
// rate) or of a channel row (name, frequency, band).
using Cells = std::array<const char*, 3>;
using TransponderCells = Cells;
using ChannelCells = Cells;

// Compares cell by cell and names the index of the cell that differs. The expected texts are read
// as UTF-8.
void ExpectCells(const std::array<QString, 3>& row, const Cells& cells) {
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(row[i], QString::fromUtf8(cells[i])) << "cell " << i;
}
// The two overloads differ only in the type of the row; the expected cells are the same type in
// both. This one takes the cells in the order frequency, polarization, symbol rate.
void ExpectRow(const app::TransponderGridRow& row, const Cells& cells) {
    ExpectCells({row.Frequency, row.Polarization, row.SymbolRate}, cells);
}
void ExpectRow(const app::ChannelGridRow& row, const Cells& cells) {
    ExpectCells({row.Name, row.Frequency, row.Band}, cells);
}

}  // namespace

// Loading fills three things at once: the returned list for the grid, the keys of both sides in
// the model and each side's satellite name from its stored row.
TEST_F(CatalogueReading, SatelliteListOfTheExampleInFileOrderWithOrbitsAndHotBirdSelected) {
    // Stored rows count from 0 and must be set before the list is loaded: 1 is the second key,
    // 0130, and 10 the eleventh, 3530. The names checked further down come from these.
    model::InputData[0].SatelliteRow = 1;
    model::InputData[1].SatelliteRow = 10;
    const app::SatelliteList list = app::LoadSatelliteList(ExampleTransponders);
    const QStringList keys = {"0090", "0130", "0192", "0235", "0260", "0282",
                              "1055", "2410", "2990", "3300", "3530", "3590"};
    EXPECT_EQ(list.Keys, keys);
    EXPECT_EQ(model::InputData[0].SatelliteKeys, keys);
    EXPECT_EQ(model::InputData[1].SatelliteKeys, keys);
    ASSERT_EQ(list.Rows.size(), keys.size());
    const std::pair<const char*, const char*> expected[] = {{"9.0° E", "Eurobird 9"},
                                                            {"13.0° E", "Hot Bird"},
                                                            {"19.2° E", "Astra 1"},
                                                            {"23.5° E", "Astra 3"},
                                                            {"26.0° E", "Badr"},
                                                            {"28.2° E", "Astra 2"},
                                                            {"105.5° E", "AsiaSat 3S (C band)"},
                                                            {"119.0° W", "Anik F3"},
                                                            {"61.0° W", "Amazonas"},
                                                            {"30.0° W", "Hispasat"},
                                                            {"7.0° W", "Nilesat 101/102"},
                                                            {"1.0° W", "Thor"}};
    // Keys are tenths of a degree eastwards. Up to 1800 they are shown as east, beyond that as
    // west: 2410 is 241.0, and 360 - 241 gives 119.0° W.
    for (int i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(list.Rows[i].Orbit, QString::fromUtf8(expected[i].first)) << i;
        EXPECT_EQ(list.Rows[i].Name, expected[i].second) << i;
    }
    // Grid rows count from 1 below the header, so the second key is row 2.
    EXPECT_EQ(list.DefaultRow, 2);
    EXPECT_EQ(model::InputData[0].SatelliteName, "Hot Bird");
    EXPECT_EQ(model::InputData[1].SatelliteName, "Nilesat 101/102");
    EXPECT_TRUE(model::InputData[0].TransponderEntries.isEmpty()) << "not read until a satellite is selected";
    // This lookup takes grid rows: 12 is the last of twelve satellites. Row 13 and the header row
    // 0 return the text passed as the third argument.
    EXPECT_EQ(app::LookUpSatelliteName(ExampleTransponders, 12, "None"), "Thor");
    EXPECT_EQ(app::LookUpSatelliteName(ExampleTransponders, 13, "None"), "None");
    EXPECT_EQ(app::LookUpSatelliteName(ExampleTransponders, 0, ""), "");
}

// Stored rows come from a configuration that may belong to another catalogue. Rows outside the
// list must change neither name nor selection; the grid functions say so by returning 0.
TEST_F(CatalogueReading, StoredSatelliteRowsOutsideTheListLeaveNamesAndSelectionAsTheyWere) {
    // config.ini's defaults: satellite 74, transponder 51; the example has 12 satellites.
    for (auto& side : model::InputData) {
        side.SatelliteRow = 74;
        side.TransponderRow = 51;
        side.SatelliteName = "before";
    }
    // One side too high, the other negative, so both ends of the range are tried.
    model::InputData[1].SatelliteRow = -3;
    const app::SatelliteList list = app::LoadSatelliteList(ExampleTransponders);
    // Counts the header as a row: twelve satellites give 13, and the valid selections are 1 to 12.
    const int gridRows = static_cast<int>(list.Rows.size()) + 1;
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(model::InputData[side].SatelliteName, "before") << side;
        EXPECT_EQ(app::StoredSatelliteGridRow(side, gridRows), 0) << side;
    }
    // Hot Bird's list has 93 entries, Astra 1's only one.
    app::TransponderList hotBird = app::LoadSatelliteTransponders(ExampleTransponders, list.DefaultRow);
    ASSERT_EQ(hotBird.Entries.size(), 93);
    // The stored row 51 becomes grid row 52, which a grid of 93 entries and a header has.
    EXPECT_EQ(app::StoredTransponderGridRow(0, true, 94), 52);
    // Loaded for its effect on the model: side A now holds the single entry of this satellite, and
    // the row functions work on that list.
    app::LoadSatelliteTransponders(ExampleTransponders, 3);
    EXPECT_EQ(app::StoredTransponderGridRow(0, true, 2), 0) << "row 52 of 1: selection unchanged";
    // The frequency of the only entry. It is found at index 0 and gives grid row 1, although the
    // stored row 51 is still out of range.
    model::InputData[0].SatFrequency = 11362;
    EXPECT_EQ(app::StoredTransponderGridRow(0, true, 2), 1) << "the current frequency wins";
    EXPECT_EQ(app::StoredTransponderGridRow(1, false, 2), 1) << "no list loaded yet: row 1";
    // Row 1 is offered only if the grid has it; with nothing but the header the answer is 0.
    EXPECT_EQ(app::StoredTransponderGridRow(1, false, 1), 0) << "a grid with its header only";
    EXPECT_EQ(app::StoredSatelliteGridRow(2, gridRows), 0) << "no such side";

    // The boundary: 11 becomes row 12, the last of the 13 grid rows; 12 would become row 13, which
    // does not exist.
    model::InputData[0].SatelliteRow = 11;
    EXPECT_EQ(app::StoredSatelliteGridRow(0, gridRows), 12);
    model::InputData[0].SatelliteRow = 12;
    EXPECT_EQ(app::StoredSatelliteGridRow(0, gridRows), 0);
}

// Transponder lists are stored for side A alone. The test follows one list into the model and then
// checks that the next satellite replaces it completely.
TEST_F(CatalogueReading, SatelliteTranspondersOfTheExampleAsReadForSideA) {
    app::LoadSatelliteList(ExampleTransponders);
    // A marker in side B's list, to notice a load that writes to both sides.
    model::InputData[1].TransponderEntries = QStringList{"side B's own"};
    const app::TransponderList hotBird = app::LoadSatelliteTransponders(ExampleTransponders, 2);
    ASSERT_TRUE(hotBird.Loaded);
    ASSERT_EQ(hotBird.Entries.size(), 93);
    EXPECT_EQ(hotBird.Entries.front(), "10719,V,27500,DVBS,3/4,QPSK,V");
    EXPECT_EQ(model::InputData[0].TransponderEntries, hotBird.Entries);
    EXPECT_EQ(model::InputData[1].TransponderEntries, QStringList{"side B's own"})
        << "side B's list is not used";
    ASSERT_EQ(hotBird.Rows.size(), 93);
    // Entries keep all their fields, while a grid row shows the first three.
    ExpectRow(hotBird.Rows[0], {"10719", "V", "27500"});
    ExpectRow(hotBird.Rows[1], {"10723", "H", "29900"});

    const app::TransponderList astra = app::LoadSatelliteTransponders(ExampleTransponders, 3);
    // The former 93 entries are gone; nothing of the old list may remain behind the new one.
    EXPECT_EQ(astra.Entries, QStringList{"11362,H,22000,DVBS2,2/3,8PSK,H"});
    ASSERT_EQ(astra.Rows.size(), 1);
    ExpectRow(astra.Rows[0], {"11362", "H", "22000"});
    EXPECT_EQ(model::InputData[0].TransponderEntries, astra.Entries);
    // A C-band satellite and a west position read the same way.
    EXPECT_EQ(app::LoadSatelliteTransponders(ExampleTransponders, 7).Entries.size(), 32);
    EXPECT_EQ(app::LoadSatelliteTransponders(ExampleTransponders, 12).Entries.size(), 62);
}

// Tries the conversion from key to text directly, with both separators for every key.
TEST_F(CatalogueReading, OrbitTextsEastAndWestWithEitherDecimalSeparator) {
    struct Case {
        const char* key;
        const char* point;
        const char* comma;
    };
    // The change from east to west lies behind 1800: 180.0 is still east, 1801 becomes 360 - 180.1
    // = 179.9 west. A key must be exactly four digits; a sign, a blank, a letter or a fifth digit
    // gives "-".
    const Case cases[] = {
        {"0130", "13.0° E", "13,0° E"},
        {"0192", "19.2° E", "19,2° E"},
        {"3195", "40.5° W", "40,5° W"},
        {"0000", "0.0° E", "0,0° E"},
        {"1800", "180.0° E", "180,0° E"},
        {"1801", "179.9° W", "179,9° W"},
        {"0090", "9.0° E", "9,0° E"},
        {"1055", "105.5° E", "105,5° E"},
        {"3590", "1.0° W", "1,0° W"},
        {"3599", "0.1° W", "0,1° W"},
        {"2410", "119.0° W", "119,0° W"},
        {"0005", "0.5° E", "0,5° E"},
        // Keys that are no position: shown as "-".
        {"130", "-", "-"},
        {"01300", "-", "-"},
        {"01a0", "-", "-"},
        {"-130", "-", "-"},
        {"", "-", "-"},
        {" 130", "-", "-"},
    };
    for (const Case& c : cases) {
        // The separator is global model state, read at the time of the call. It is set anew for
        // both checks, and the fixture resets the model afterwards.
        model::DecimalSeparator = ".";
        EXPECT_EQ(app::SatelliteOrbitText(c.key), QString::fromUtf8(c.point)) << c.key;
        model::DecimalSeparator = ",";
        EXPECT_EQ(app::SatelliteOrbitText(c.key), QString::fromUtf8(c.comma)) << c.key;
    }
}

TEST_F(CatalogueReading, SatelliteListWithCommaSeparatorShowsCommaOrbits) {
    // Set before loading, since the orbit texts are made while the list is read and do not change
    // later.
    model::DecimalSeparator = ",";
    const QString file = Write("t.ini", {"[List]", "0130=Hot Bird", "0192=Astra", "3195=Telstar"});
    const app::SatelliteList list = app::LoadSatelliteList(file);
    ASSERT_EQ(list.Rows.size(), 3);
    EXPECT_EQ(list.Rows[0].Orbit, QString::fromUtf8("13,0° E"));
    EXPECT_EQ(list.Rows[1].Orbit, QString::fromUtf8("19,2° E"));
    EXPECT_EQ(list.Rows[2].Orbit, QString::fromUtf8("40,5° W"));
    // Unlike this one, a region list without its default key gives row 0 and so no selection.
    EXPECT_EQ(list.DefaultRow, 1) << "the first row is selected";
}

// Three ways to have no satellites: no file, a file without "[List]" and a "[List]" without keys.
// They must look the same to the dialog, and a section 0130 must not be found without its key in
// the list.
TEST_F(CatalogueReading, MissingOrEmptySatelliteListGivesThePlaceholderAndKeepsTheNames) {
    const QStringList noList = {"[0130]", "0=1", "1=10719,V,27500"};
    const QStringList emptyList = {"[List]", "[0130]", "0=1", "1=10719,V,27500"};
    const QString files[] = {folder.filePath("missing.ini"), Write("nolist.ini", noList),
                             Write("emptylist.ini", emptyList)};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Starts each file from the same model state, then sets markers that must survive the
        // load.
        model::ResetToStart();
        model::InputData[0].SatelliteName = "A";
        model::InputData[1].SatelliteName = "B";
        model::InputData[0].TransponderEntries = QStringList{"kept"};
        const app::SatelliteList list = app::LoadSatelliteList(file);
        EXPECT_TRUE(list.Keys.isEmpty());
        EXPECT_TRUE(model::InputData[0].SatelliteKeys.isEmpty());
        // The grid never gets an empty list: one row of dashes stands for "nothing there", with 0
        // as the default so that it is not selected.
        ASSERT_EQ(list.Rows.size(), 1);
        EXPECT_EQ(list.Rows[0].Orbit, "-");
        EXPECT_EQ(list.Rows[0].Name, "-");
        EXPECT_EQ(list.DefaultRow, 0);
        EXPECT_EQ(model::InputData[0].SatelliteName, "A");
        EXPECT_EQ(model::InputData[1].SatelliteName, "B");
        // Selecting the placeholder row reads nothing.
        const app::TransponderList none = app::LoadSatelliteTransponders(file, 1);
        // Loaded is false because the placeholder stands for no key. That separates this case from
        // a listed satellite whose section is empty, where it is true.
        EXPECT_FALSE(none.Loaded);
        ASSERT_EQ(none.Rows.size(), 1);
        ExpectRow(none.Rows[0], {"-", "-", "-"});
        EXPECT_EQ(model::InputData[0].TransponderEntries, QStringList{"kept"});
        EXPECT_EQ(app::LookUpSatelliteName(file, 1, "None"), "None");
    }
}

// A key without a name stays in the list and keeps its row number, so the rows behind it do not
// move.
TEST_F(CatalogueReading, SatelliteWithAnEmptyNameShowsNoneAndIsNotTheDefault) {
    const QString file =
        Write("t.ini", {"[List]", "0192=Astra 1", "0130=", "[0130]", "0=1", "1=10719,V,27500"});
    model::InputData[0].SatelliteRow = 1;
    model::InputData[0].SatelliteName = "before";
    const app::SatelliteList list = app::LoadSatelliteList(file);
    EXPECT_EQ(list.Keys, (QStringList{"0192", "0130"}));
    ASSERT_EQ(list.Rows.size(), 2);
    // The key itself would give 13.0° E; the orbit is a dash because the name is missing.
    EXPECT_EQ(list.Rows[1].Orbit, "-");
    EXPECT_EQ(list.Rows[1].Name, "None");
    EXPECT_EQ(list.DefaultRow, 0) << "0130 without a name is not selected";
    // The model gets the empty name as it stands in the file, while the grid shows the word "None"
    // for it.
    EXPECT_EQ(model::InputData[0].SatelliteName, "") << "the empty name of the stored row";
    // Its transponders are read as for any other key.
    EXPECT_EQ(app::LoadSatelliteTransponders(file, 2).Entries, QStringList{"10719,V,27500"});
    // The word in the grid depends on the language, so it is not fit for comparisons.
    model::LanguageCode = "ita";
    EXPECT_EQ(app::LoadSatelliteList(file).Rows[1].Name, "Nessuno");
}

// The count under key 0 alone decides how many entries a list has. The cases vary count and
// entries separately and check the returned list, the model and the grid rows.
TEST_F(CatalogueReading, BrokenSatelliteSectionsGivePlaceholdersNeverAFailure) {
    struct Case {
        const char* what;
        QStringList section;  // lines after "[0130]"
        QStringList entries;
        QList<TransponderCells> rows;
    };
    // Missing and empty entries are replaced by ", , , ", so entry n stays at index n - 1: with N
    // = 3 and keys 1 and 3, the entry of key 3 is still at index 2. Such a gap shows blank cells.
    // Dashes mean no entries at all, which is also the result of an unusable count: missing,
    // negative, with decimals, or 40000, which is above 32767.
    const Case cases[] = {
        {"N = 3 with keys 1 and 3 only",
         {"0=3", "1=10719,V,27500", "3=10757,H,22000"},
         {"10719,V,27500", ", , , ", "10757,H,22000"},
         {{"10719", "V", "27500"}, {"", "", ""}, {"10757", "H", "22000"}}},
        {"an empty entry",
         {"0=2", "1=", "2=10757,H,22000"},
         {", , , ", "10757,H,22000"},
         {{"", "", ""}, {"10757", "H", "22000"}}},
        {"N larger than the entries",
         {"0=4", "1=10719,V,27500"},
         {"10719,V,27500", ", , , ", ", , , ", ", , , "},
         {{"10719", "V", "27500"}, {"", "", ""}, {"", "", ""}, {"", "", ""}}},
        {"five fields and two fields",
         {"0=2", "1=10719,V,27500,DVBS,3/4", "2=11000,H"},
         {"10719,V,27500,DVBS,3/4", "11000,H"},
         {{"10719", "V", "27500"}, {"11000", "H", ""}}},
        {"N = 0", {"0=0", "1=10719,V,27500"}, {}, {{"-", "-", "-"}}},
        {"no key 0", {"1=10719,V,27500"}, {}, {{"-", "-", "-"}}},
        {"N not a number", {"0=three", "1=10719,V,27500"}, {}, {{"-", "-", "-"}}},
        {"N negative", {"0=-2", "1=10719,V,27500"}, {}, {{"-", "-", "-"}}},
        {"N beyond 16 bits", {"0=40000", "1=10719,V,27500"}, {}, {{"-", "-", "-"}}},
        {"N with decimals", {"0=1.5", "1=10719,V,27500"}, {}, {{"-", "-", "-"}}},
        {"a command in an entry", {"0=1", "1=RESET,V,27500"}, {"RESET,V,27500"}, {{"RESET", "V", "27500"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::ResetToStart();
        const QString file =
            Write("t.ini", QStringList{"[List]", "0130=Hot Bird"} + QStringList{"[0130]"} + c.section);
        app::LoadSatelliteList(file);
        const app::TransponderList list = app::LoadSatelliteTransponders(file, 1);
        // Holds for the cases without entries too: a listed satellite counts as loaded whatever
        // its section contains.
        EXPECT_TRUE(list.Loaded);
        EXPECT_EQ(list.Entries, c.entries);
        EXPECT_EQ(model::InputData[0].TransponderEntries, c.entries);
        // Fatal, because the loop below indexes both lists with the same number.
        ASSERT_EQ(list.Rows.size(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) ExpectRow(list.Rows[i], c.rows[i]);
    }
    // A satellite whose section is missing: a loaded list without entries.
    const QString file = Write("t.ini", {"[List]", "0130=Hot Bird"});
    app::LoadSatelliteList(file);
    // An old entry in the model, which the load of a missing section must clear.
    model::InputData[0].TransponderEntries = QStringList{"old"};
    const app::TransponderList list = app::LoadSatelliteTransponders(file, 1);
    EXPECT_TRUE(list.Loaded);
    EXPECT_TRUE(model::InputData[0].TransponderEntries.isEmpty());
    // A loaded list without entries has one row of dashes below the header, and that row is
    // selected.
    EXPECT_EQ(app::StoredTransponderGridRow(0, list.Loaded, 2), 1);
}

// Counts on both sides of the limit: 1637 keys need 8185 characters, 1638 need 8190, 1639 would
// need 8195 and 1700 would need 8500.
TEST_F(CatalogueReading, KeyListNearTheReadersLimitKeepsEveryWholeKeyInOrder) {
    // Each key takes five characters with its NUL: 1638 keys fill 8190, what
    // the 8192-character buffer holds of a key list.
    for (const int count : {1637, 1638, 1639, 1700}) {
        SCOPED_TRACE(count);
        QStringList lines{"[List]"};
        QStringList keys;
        for (int n = 0; n < count; ++n) {
            // Four digits with leading zeros, so each key has the same length and the calculation
            // above holds.
            keys << QString("%1").arg(n, 4, 10, QChar('0'));
            lines << keys.last() + "=Satellite " + QString::number(n);
        }
        lines << "[0130]"
              << "0=1"
              << "1=10719,V,27500";
        model::ResetToStart();
        const app::SatelliteList list = app::LoadSatelliteList(Write("big.ini", lines));
        ASSERT_FALSE(list.Keys.isEmpty());
        // An upper bound only: when the list does not fit, the exact number is left open, as its
        // last key may be cut.
        EXPECT_LE(list.Keys.size(), 1638);
        EXPECT_EQ(list.Rows.size(), list.Keys.size());
        // As long as the list fits, nothing may be missing, the last key included.
        if (count <= 1638) {
            EXPECT_EQ(list.Keys, keys);
        }
        // Every key but a cut last one is whole and in file order.
        for (int n = 0; n + 1 < list.Keys.size(); ++n) ASSERT_EQ(list.Keys[n], keys[n]) << n;
        // The last key may be cut but not wrong: what is left of it must be the beginning of the
        // key at that place.
        EXPECT_TRUE(keys[list.Keys.size() - 1].startsWith(list.Keys.last()));
        // Keys start at 0000, so 0130 has the index 130 and the grid row 131. It lies far before
        // the limit and is found for every count.
        EXPECT_EQ(list.DefaultRow, 131);
        EXPECT_EQ(app::LoadSatelliteTransponders(Write("big.ini", lines), 131).Entries.size(), 1);
        // The last row reads safely whatever it holds.
        app::LoadSatelliteTransponders(Write("big.ini", lines), static_cast<int>(list.Keys.size()));
    }
}

// A number is taken only from a field that consists of digits alone and fits its type. A bad field
// leaves the others usable, so frequency and symbol rate are judged separately.
TEST_F(CatalogueReading, TransponderNumbersOnlyFromCleanFields) {
    struct Case {
        const char* entry;
        std::optional<std::int32_t> frequency, symbolRate;
        std::uint8_t lnbPower;
    };
    // Nothing is trimmed: " 10719" and "27500 " give no number, nor do signs, decimals or line
    // breaks. 2147483647 is the largest value of 32 bits and passes, one more does not. The power
    // code is 0 for exactly "V", 1 for exactly "H" and 2 for anything else.
    const Case cases[] = {
        {"10719,V,27500,DVBS,3/4,QPSK,V", 10719, 27500, 0},
        {"10719,H,27500", 10719, 27500, 1},
        {"3800,X,12000", 3800, 12000, 2},
        {"10719,v,27500", 10719, 27500, 2},  // lower case: no LNB power
        {"10719, V,27500", 10719, 27500, 2},
        {", , , ", std::nullopt, std::nullopt, 2},
        {"", std::nullopt, std::nullopt, 2},
        {"\r\nRESET,V,27500", std::nullopt, 27500, 0},
        {"10719\r\nRESET,V,27500", std::nullopt, 27500, 0},
        {"10719,V,27500\r\nRESET", 10719, std::nullopt, 0},
        {"10719,V\r\nRESET,27500", 10719, 27500, 2},
        {"RESET,V,RESET", std::nullopt, std::nullopt, 0},
        {" 10719,V, 27500", std::nullopt, std::nullopt, 0},
        {"10719 ,V,27500 ", std::nullopt, std::nullopt, 0},
        {"-10719,V,+27500", std::nullopt, std::nullopt, 0},
        {"10719.5,V,27500.0", std::nullopt, std::nullopt, 0},
        {"2147483647,V,2147483648", 2147483647, std::nullopt, 0},
        {"99999999999999999999,V,1", std::nullopt, 1, 0},
        {"10719,V", 10719, std::nullopt, 0},
        {"１０７１９,V,27500", std::nullopt, 27500, 0},  // full-width digits
    };
    for (const Case& c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        EXPECT_EQ(app::TransponderFrequency(entry), c.frequency) << c.entry;
        EXPECT_EQ(app::TransponderSymbolRate(entry), c.symbolRate) << c.entry;
        EXPECT_EQ(app::TransponderLnbPower(entry), c.lnbPower) << c.entry;
    }
    const QStringList entries = {", , , ", "RESET,H,27500", "11000,H,27500", "11000,V,22000"};
    // The result is an index into the entries, counted from 0. The first two entries have no
    // usable frequency but still count, so the match is at 2.
    EXPECT_EQ(app::FindTransponderByFrequency(entries, 11000), 2) << "the first match";
    // A field that is no number must not be taken for 0, or a search for 0 would end at a
    // placeholder.
    EXPECT_EQ(app::FindTransponderByFrequency(entries, 0), std::nullopt) << "no field reads as 0";
    EXPECT_EQ(app::FindTransponderByFrequency({}, 11000), std::nullopt);
}

// --- Reading the terrestrial catalogue -------------------------------------

namespace {

// The three dialogs that read this catalogue. Each has its own fields in the model, reached
// through CatalogueFields.
constexpr TerrestrialCatalogueUser AllUsers[] = {TerrestrialCatalogueUser::Input,
                                                 TerrestrialCatalogueUser::DvbtOutput,
                                                 TerrestrialCatalogueUser::DvbcOutput};

}  // namespace

TEST_F(CatalogueReading, RegionListOfTheExampleWithTheDefaultRegionThird) {
    // Eight regions and an empty element at the end. The satellite keys have no such element, so
    // the number of keys is not the number of regions here; the rows of the grid are.
    const QStringList keys = {"0144", "0145", "0146", "0147", "0148", "0149", "0150", "0151", ""};
    for (const TerrestrialCatalogueUser user : AllUsers) {
        model::ResetToStart();
        const app::RegionList list = app::LoadRegionList(user, ExampleTerrestrial);
        EXPECT_EQ(list.Keys, keys) << "the keys and one empty element";
        // The keys go to both sides, whereas channels are loaded for one side at a time.
        EXPECT_EQ(app::CatalogueFields(user, 0).RegionKeys, keys);
        EXPECT_EQ(app::CatalogueFields(user, 1).RegionKeys, keys);
        ASSERT_EQ(list.Rows.size(), 8);
        EXPECT_EQ(list.Rows[0].Key, "0144");
        EXPECT_EQ(list.Rows[0].Name, "Australia");
        EXPECT_EQ(list.Rows[2].Name, "Europe (CEPT plan)");
        EXPECT_EQ(list.Rows[7].Name, "United Kingdom - Crystal Palace");
        // 0146 is the third key, and grid rows count from 1.
        EXPECT_EQ(list.DefaultRow, 3);
        // Each dialog fills only its own fields.
        for (const TerrestrialCatalogueUser other : AllUsers) {
            // The model was reset for this user, so keys in another user's fields can only come
            // from this load.
            if (other != user) {
                EXPECT_TRUE(app::CatalogueFields(other, 0).RegionKeys.isEmpty());
            }
        }
    }
}

// Follows a region from the list to the channels: rows for the grid, entries and channel name in
// the model, then the search by frequency. Side A and side B are loaded with different regions to
// show that they stay apart.
TEST_F(CatalogueReading, RegionChannelsOfTheExampleWithNamesFrequenciesAndBands) {
    const auto user = TerrestrialCatalogueUser::DvbtOutput;
    const app::RegionList list = app::LoadRegionList(user, ExampleTerrestrial);
    // Must be set before the channels are loaded, as loading looks up the channel name for this
    // row.
    model::OutputData[0].DvbtChannelRow = 8;  // config.ini's default channel
    const app::RegionChannels europe = app::LoadRegionChannels(user, 0, ExampleTerrestrial, list.DefaultRow);
    ASSERT_TRUE(europe.Loaded);
    ASSERT_EQ(europe.Rows.size(), 57);
    // Grid frequencies have three decimals, while the stored entry keeps the text of the file,
    // "177.5".
    ExpectRow(europe.Rows[0], {"E5", "177.500", "7 MHz"});
    ExpectRow(europe.Rows[8], {"E21", "474.000", "8 MHz"});
    ExpectRow(europe.Rows[56], {"E69", "858.000", "8 MHz"});
    const QStringList& entries = model::OutputData[0].DvbtChannelEntries;
    // 57 channels and the empty element that closes the list.
    ASSERT_EQ(entries.size(), 58);
    EXPECT_EQ(entries.front(), "E5,177.5,DVBT,QAM/AUTO,1");
    EXPECT_EQ(entries.last(), "") << "one empty element after the entries";
    EXPECT_EQ(model::OutputData[0].DvbtChannelRow, 8);
    // The eight channels E5 to E12 take the rows 0 to 7, so the stored row 8 is E21.
    EXPECT_EQ(model::OutputData[0].DvbtChannelName, "E21");
    EXPECT_TRUE(model::OutputData[1].DvbtChannelEntries.isEmpty()) << "side B is loaded only for side B";
    EXPECT_EQ(app::RegionLabelText(user, 0, ExampleTerrestrial, list.DefaultRow),
              "Channel on Europe (CEPT plan)");

    // An index from 0 without the header, so it fits the stored row and not the grid row.
    EXPECT_EQ(app::FindChannelByFrequency(entries, 474.0f), 8);
    EXPECT_EQ(app::FindChannelByFrequency(entries, 177.5f), 0);
    EXPECT_EQ(app::FindChannelByFrequency(entries, 475.0f), std::nullopt);

    // Offsets, 6 MHz channels and a cable region.
    app::LoadRegionChannels(user, 1, ExampleTerrestrial, 4);
    // With the offsets each UHF channel has three entries: "E21-" at 8, "E21" at 9 and "E21+" at
    // 10.
    EXPECT_EQ(app::FindChannelByFrequency(model::OutputData[1].DvbtChannelEntries, 473.833f), 8);
    ExpectRow(app::LoadRegionChannels(user, 1, ExampleTerrestrial, 7).Rows[0], {"CH23", "527.000", "6 MHz"});
    ExpectRow(app::LoadRegionChannels(user, 1, ExampleTerrestrial, 6).Rows[0],
              {"114MHz", "114.000", "8 MHz"});

    // Changes separator and language together to show what depends on them: the frequency in the
    // grid and the beginning of the label. The search in the entries does not.
    model::DecimalSeparator = ",";
    model::LanguageCode = "fra";
    const app::RegionChannels comma = app::LoadRegionChannels(user, 0, ExampleTerrestrial, 4);
    ExpectRow(comma.Rows[8], {"E21-", "473,833", "8 MHz"});
    EXPECT_EQ(app::FindChannelByFrequency(model::OutputData[0].DvbtChannelEntries, 474.167f), 10)
        << "catalogue numbers are written with \".\" whatever the locale";
    // Only the end is compared; the words before the region's name are in French here.
    EXPECT_TRUE(app::RegionLabelText(user, 0, ExampleTerrestrial, 4)
                    .endsWith(" Europe (CEPT plan with +/-167 kHz offsets)"));
}

TEST_F(CatalogueReading, StoredRegionAndChannelRowsOnOpening) {
    const auto user = TerrestrialCatalogueUser::Input;
    const app::RegionList list = app::LoadRegionList(user, ExampleTerrestrial);
    // The eight regions and the header make 9, so 8 is the highest grid row.
    const int regionRows = static_cast<int>(list.Rows.size()) + 1;
    model::InputData[0].DttRegionRow = 146;  // config.ini's default region row on an 8-region list
    EXPECT_EQ(app::StoredRegionGridRow(user, 0, regionRows), 0) << "selection unchanged";
    model::InputData[0].DttRegionRow = 8;  // one past the last region
    // A stored 8 would be grid row 9, one more than there is.
    EXPECT_EQ(app::StoredRegionGridRow(user, 0, regionRows), 0);
    model::InputData[0].DttRegionRow = -1;
    EXPECT_EQ(app::StoredRegionGridRow(user, 0, regionRows), 0);
    model::InputData[0].DttRegionRow = 7;
    EXPECT_EQ(app::StoredRegionGridRow(user, 0, regionRows), 8);

    // Without entries for the side yet: row 1.
    model::InputData[1].DttChannelRow = 40;
    // The stored row 40 is not used as long as side B has no entries; the first row is offered
    // instead.
    EXPECT_EQ(app::StoredChannelGridRow(user, 1, 2), 1);

    const app::RegionChannels europe = app::LoadRegionChannels(user, 0, ExampleTerrestrial, 3);
    const int channelRows = static_cast<int>(europe.Rows.size()) + 1;
    model::InputData[0].DttFrequency = 490.0f;
    // 490 MHz is E23, two behind E21 at index 8, so index 10 and grid row 11. The stored channel
    // row is not considered when the frequency is found.
    EXPECT_EQ(app::StoredChannelGridRow(user, 0, channelRows), 11) << "the row of the current frequency";
    // No channel of the plan lies at 491 MHz, so the stored row decides from here on.
    model::InputData[0].DttFrequency = 491.0f;
    model::InputData[0].DttChannelRow = 20;
    EXPECT_EQ(app::StoredChannelGridRow(user, 0, channelRows), 21) << "else the stored row";
    // Would be grid row 58, but with 57 channels and the header the last row is 57.
    model::InputData[0].DttChannelRow = 57;
    EXPECT_EQ(app::StoredChannelGridRow(user, 0, channelRows), 0) << "a row the grid does not have";
    EXPECT_EQ(app::StoredChannelGridRow(user, 5, channelRows), 0) << "no such side";
}

TEST_F(CatalogueReading, MissingOrEmptyRegionListReadsNothingAndFindsNothing) {
    const QString files[] = {folder.filePath("missing.ini"),
                             Write("nolist.ini", {"[0146]", "0=1", "1=E21,474,,,2"}),
                             Write("emptylist.ini", {"[List]", "[0146]", "0=1", "1=E21,474,,,2"})};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        model::ResetToStart();
        const auto user = TerrestrialCatalogueUser::DvbcOutput;
        const app::RegionList list = app::LoadRegionList(user, file);
        // Without keys the list is really empty; the empty last element is there only when regions
        // were found.
        EXPECT_TRUE(list.Keys.isEmpty());
        ASSERT_EQ(list.Rows.size(), 1);
        EXPECT_EQ(list.Rows[0].Key, "-");
        EXPECT_EQ(list.Rows[0].Name, "-");
        EXPECT_EQ(list.DefaultRow, 0);
        // A marker: selecting the row of dashes must not touch the channel name.
        model::OutputData[0].DvbcChannelName = "kept";
        const app::RegionChannels channels = app::LoadRegionChannels(user, 0, file, 1);
        EXPECT_FALSE(channels.Loaded);
        EXPECT_TRUE(model::OutputData[0].DvbcChannelEntries.isEmpty());
        EXPECT_EQ(model::OutputData[0].DvbcChannelName, "kept");
        // The label uses "None" for a row that stands for no region.
        EXPECT_EQ(app::RegionLabelText(user, 0, file, 1), "Channel on None");
        EXPECT_EQ(app::FindChannelByFrequency(model::OutputData[0].DvbcChannelEntries, 474.0f), std::nullopt);
        EXPECT_EQ(app::StoredChannelGridRow(user, 0, 2), 1);
    }
}

// Row numbers follow the file. The default is found by its key 0146 and not by its place, and an
// unnamed region keeps its row.
TEST_F(CatalogueReading, RegionListOrderDefaultRowAndUnnamedRegions) {
    // The keys are deliberately out of order, so a reader that sorts them would be noticed.
    const QString withDefault =
        Write("a.ini", {"[List]", "0200=North", "0146=Middle", "0100=South", "0300="});
    app::RegionList list = app::LoadRegionList(TerrestrialCatalogueUser::Input, withDefault);
    EXPECT_EQ(list.Keys, (QStringList{"0200", "0146", "0100", "0300", ""})) << "file order, not sorted";
    EXPECT_EQ(list.DefaultRow, 2);
    ASSERT_EQ(list.Rows.size(), 4);
    // Shown as a dash, although the returned keys still hold 0300 for this row.
    EXPECT_EQ(list.Rows[3].Key, "-");
    EXPECT_EQ(list.Rows[3].Name, "None");
    // The unnamed region can be picked; its label ends in the empty name.
    EXPECT_EQ(app::RegionLabelText(TerrestrialCatalogueUser::Input, 0, withDefault, 4), "Channel on ");
    EXPECT_TRUE(app::LoadRegionChannels(TerrestrialCatalogueUser::Input, 0, withDefault, 4).Loaded);

    model::ResetToStart();
    // A section 0146 exists, but the key is not in "[List]". Only the list makes a region.
    const QString without = Write("b.ini", {"[List]", "0200=North", "[0146]", "0=1", "1=E21,474,,,2"});
    list = app::LoadRegionList(TerrestrialCatalogueUser::Input, without);
    EXPECT_EQ(list.DefaultRow, 0) << "no 0146 in the list: no region chosen";
    // Loading the list alone never reads channels; that takes a separate call.
    EXPECT_TRUE(model::InputData[0].DttChannelEntries.isEmpty());
    EXPECT_EQ(app::RegionLabelText(TerrestrialCatalogueUser::Input, 0, without, 2), "Channel on None")
        << "a row past the regions";
}

// The counterpart of the test for satellites, with the differences of channels: an empty element
// after the entries, a band code to translate and a frequency that may have decimals.
TEST_F(CatalogueReading, BrokenRegionSectionsGivePlaceholdersNeverAFailure) {
    struct Case {
        const char* what;
        QStringList section;  // lines after "[0146]"
        QStringList entries;  // without the empty last element
        QList<ChannelCells> rows;
    };
    // "A,474,5,,2" is a decimal comma: the 5 becomes a field of its own, the frequency is 474 and
    // the fifth field is still the 2. A band code must be exactly 0, 1 or 2, so " 2" and 3 show
    // "N.D.". A row without a usable frequency, or with too few fields like "D,498", is blank in
    // all three cells, while its entry is kept as written.
    const Case cases[] = {
        {"an empty entry between two",
         {"0=3", "1=E21,474,,,2", "2=", "3=E23,490,,,2"},
         {"E21,474,,,2", ", , , ", "E23,490,,,2"},
         {{"E21", "474.000", "8 MHz"}, {"", "", ""}, {"E23", "490.000", "8 MHz"}}},
        {"N larger than the entries",
         {"0=2", "1=E21,474,,,2"},
         {"E21,474,,,2", ", , , "},
         {{"E21", "474.000", "8 MHz"}, {"", "", ""}}},
        {"band codes",
         {"0=4", "1=A,474,,,0", "2=B,482,,, 2", "3=C,490,,,3", "4=D,498"},
         {"A,474,,,0", "B,482,,, 2", "C,490,,,3", "D,498"},
         {{"A", "474.000", "6 MHz"}, {"B", "482.000", "N.D."}, {"C", "490.000", "N.D."}, {"", "", ""}}},
        {"frequencies that are no clean number",
         {"0=3", "1=A,474,5,,2", "2=B,RESET,,,1", "3=C,-474,,,2"},
         {"A,474,5,,2", "B,RESET,,,1", "C,-474,,,2"},
         {{"A", "474.000", "8 MHz"}, {"", "", ""}, {"", "", ""}}},
        {"N = 0", {"0=0", "1=E21,474,,,2"}, {}, {{"-", "-", "-"}}},
        {"no key 0", {"1=E21,474,,,2"}, {}, {{"-", "-", "-"}}},
        {"N not a number", {"0=many", "1=E21,474,,,2"}, {}, {{"-", "-", "-"}}},
        {"N negative", {"0=-1", "1=E21,474,,,2"}, {}, {{"-", "-", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::ResetToStart();
        const QString file = Write("t.ini", QStringList{"[List]", "0146=Europe", "[0146]"} + c.section);
        app::LoadRegionList(TerrestrialCatalogueUser::Input, file);
        const app::RegionChannels channels =
            app::LoadRegionChannels(TerrestrialCatalogueUser::Input, 0, file, 1);
        EXPECT_TRUE(channels.Loaded);
        // The empty element is there also without entries, so the list in the model has at least
        // one element after a load.
        EXPECT_EQ(model::InputData[0].DttChannelEntries, c.entries + QStringList{QString()});
        ASSERT_EQ(channels.Rows.size(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) ExpectRow(channels.Rows[i], c.rows[i]);
        // After the reset the stored row is 0, so the name is the first cell of the first row; for
        // a region without entries that is the dash.
        EXPECT_EQ(model::InputData[0].DttChannelName, c.rows[0][0]) << "stored row 0";
    }
    // A region whose section is missing: one empty element, the name "-".
    const QString file = Write("t.ini", {"[List]", "0146=Europe"});
    app::LoadRegionList(TerrestrialCatalogueUser::Input, file);
    app::LoadRegionChannels(TerrestrialCatalogueUser::Input, 0, file, 1);
    EXPECT_EQ(model::InputData[0].DttChannelEntries, QStringList{QString()});
    EXPECT_EQ(model::InputData[0].DttChannelName, "-");
    // The only element is the empty one at the end, which must not match a frequency of 0.
    EXPECT_EQ(app::FindChannelByFrequency(model::InputData[0].DttChannelEntries, 0.0f), std::nullopt);
}

TEST_F(CatalogueReading, TheLargestCountASectionMayAnnounceIsReadToItsLastEntry) {
    // 32767 rows, the two entries the file holds first and last and
    // placeholders between them; one more is no count the readers take.
    struct Case {
        // 32767 is the largest count that fits in 16 bits with a sign. 32768 is not cut down to
        // the limit but treated like a missing count, so no entry is read.
        const char* announced;
        int rows;
    } cases[] = {{"32767", 32767}, {"32768", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        model::ResetToStart();
        const QString count = QStringLiteral("0=") + c.announced;
        // One file serves both readers. They share "[List]", so 0130 is row 1 and 0146 row 2, and
        // the loads below use these numbers.
        const QString file =
            Write("huge.ini", {"[List]", "0130=Hot Bird", "0146=Europe", "[0130]", count, "1=10719,V,27500",
                               "32767=12111,H,27500", "[0146]", count, "1=E21,474,,,2", "32767=E69,858,,,2"});
        app::LoadSatelliteList(file);
        const app::TransponderList transponders = app::LoadSatelliteTransponders(file, 1);
        app::LoadRegionList(TerrestrialCatalogueUser::Input, file);
        const app::RegionChannels channels =
            app::LoadRegionChannels(TerrestrialCatalogueUser::Input, 0, file, 2);
        if (c.rows == 0) {
            EXPECT_TRUE(transponders.Entries.isEmpty());
            ASSERT_EQ(transponders.Rows.size(), 1);
            ExpectRow(transponders.Rows[0], {"-", "-", "-"});
            ASSERT_EQ(channels.Rows.size(), 1);
            ExpectRow(channels.Rows[0], {"-", "-", "-"});
            // No entries, so only the empty closing element is left.
            EXPECT_EQ(model::InputData[0].DttChannelEntries, QStringList{QString()});
            continue;
        }
        ASSERT_EQ(transponders.Entries.size(), c.rows);
        ASSERT_EQ(transponders.Rows.size(), c.rows);
        ExpectRow(transponders.Rows.front(), {"10719", "V", "27500"});
        EXPECT_EQ(transponders.Entries[1], app::TransponderPlaceholder);
        // The last row but one is a gap like the others between the two real entries.
        ExpectRow(transponders.Rows[c.rows - 2], {"", "", ""});
        ExpectRow(transponders.Rows.back(), {"12111", "H", "27500"});
        ASSERT_EQ(channels.Rows.size(), c.rows);
        ExpectRow(channels.Rows.front(), {"E21", "474.000", "8 MHz"});
        ExpectRow(channels.Rows[1], {"", "", ""});
        ExpectRow(channels.Rows.back(), {"E69", "858.000", "8 MHz"});
        const QStringList& entries = model::InputData[0].DttChannelEntries;
        // The closing element comes on top of the largest count, so the list has 32768 elements.
        ASSERT_EQ(entries.size(), c.rows + 1);
        EXPECT_EQ(entries[c.rows - 1], "E69,858,,,2");
        // The search has to pass 32765 placeholders; the result is the index of the last real
        // entry, one before the empty element.
        EXPECT_EQ(app::FindChannelByFrequency(entries, 858.0f), c.rows - 1);
    }
}

// Loading channels corrects the stored row in the model when the new region has no such row, so
// row and name always belong together afterwards.
TEST_F(CatalogueReading, StoredChannelRowIsResetWhenTheRegionHasNoSuchRow) {
    QStringList lines{"[List]", "0146=Europe", "[0146]", "0=9"};
    // Nine channels from E21 at 474 MHz (466 + 8) to E29 at 538 MHz (466 + 72), in the rows 0 to
    // 8.
    for (int i = 1; i <= 9; ++i) lines << QString("%1=E%2,%3,,,2").arg(i).arg(20 + i).arg(466 + 8 * i);
    const QString file = Write("t.ini", lines);
    const auto user = TerrestrialCatalogueUser::DvbtOutput;
    app::LoadRegionList(user, file);
    struct Case {
        std::int16_t stored, after;
        const char* name;
    };
    // Row 8 is the last one and stays. Row 9, one too many, and the negative row become 0 and take
    // the name E21.
    for (const Case c : {Case{8, 8, "E29"}, Case{9, 0, "E21"}, Case{-1, 0, "E21"}, Case{0, 0, "E21"}}) {
        // Set in each round, because the load before may have changed it.
        model::OutputData[1].DvbtChannelRow = c.stored;
        app::LoadRegionChannels(user, 1, file, 1);
        EXPECT_EQ(model::OutputData[1].DvbtChannelRow, c.after) << c.stored;
        EXPECT_EQ(model::OutputData[1].DvbtChannelName, c.name) << c.stored;
    }
    EXPECT_TRUE(model::OutputData[0].DvbtChannelEntries.isEmpty()) << "side A untouched";
}

TEST_F(CatalogueReading, ChannelLookupTakesTheFirstEqualFrequencyAndSkipsPlaceholders) {
    // Two entries without a frequency come first, then three that all show as 474.000 in the grid
    // or would with three decimals; only the numbers behind them differ.
    const QString file =
        Write("t.ini", {"[List]", "0146=Europe", "[0146]", "0=5", "1=", "2=Placeholder,abc,,,2",
                        "3=First,474,,,2", "4=Second,474.000,,,2", "5=Third,474.0001,,,2"});
    app::LoadRegionList(TerrestrialCatalogueUser::Input, file);
    const app::RegionChannels channels = app::LoadRegionChannels(TerrestrialCatalogueUser::Input, 0, file, 1);
    ASSERT_EQ(channels.Rows.size(), 5);
    EXPECT_EQ(channels.Rows[2].Frequency, "474.000");
    EXPECT_EQ(channels.Rows[3].Frequency, "474.000");
    const QStringList& entries = model::InputData[0].DttChannelEntries;
    // Index 2 is the first usable entry. The second entry with the same frequency is never
    // reached, though its text "474.000" differs.
    EXPECT_EQ(app::FindChannelByFrequency(entries, 474.0f), 2);
    // Equal as single-precision numbers: 474.00001 is 474 in single precision,
    // 474.0001 is not.
    EXPECT_EQ(app::FindChannelByFrequency(QStringList{"Near,474.00001,,,2", ""}, 474.0f), 0);
    // Near 474 neighbouring single-precision numbers are about 0.00003 apart. 0.00001 is less than
    // half of that and vanishes, 0.0001 is more and stays.
    EXPECT_EQ(app::FindChannelByFrequency(QStringList{"Off,474.0001,,,2", ""}, 474.0f), std::nullopt);
    // The last element is the empty one and is never looked at.
    EXPECT_EQ(app::FindChannelByFrequency(QStringList{"Only,474,,,2"}, 474.0f), std::nullopt);
    EXPECT_EQ(app::FindChannelByFrequency({}, 474.0f), std::nullopt);
}

// Checks the five readers of a channel entry one by one on the same text, each with its own idea
// of a missing value: an empty optional for numbers, an empty text for the frequency and "N.D."
// for the band.
TEST_F(CatalogueReading, ChannelNumbersOnlyFromCleanFields) {
    struct Case {
        const char* entry;
        const char* name;
        std::optional<float> frequency;
        std::optional<int> band;
        const char* frequencyText;
        const char* bandText;
    };
    // A frequency needs digits, and with a point digits on both sides of it: "474.", ".5", "4.7.4"
    // and "474e3" are refused, as are signs, blanks and line breaks. The band code is compared as
    // text, so "02" is not 2. The name is returned as it stands, even with a line break in it.
    const Case cases[] = {
        {"E21,474,DVBT,QAM/AUTO,2", "E21", 474.0f, 2, "474.000", "8 MHz"},
        {"E5,177.5,DVBT,QAM/AUTO,1", "E5", 177.5f, 1, "177.500", "7 MHz"},
        {"E21-,473.833,DVBT,QAM/AUTO,2", "E21-", 473.833f, 2, "473.833", "8 MHz"},
        {"CH23,527,,,0", "CH23", 527.0f, 0, "527.000", "6 MHz"},
        {"C26 D3&4,514,DVBT,QAM/64,2", "C26 D3&4", 514.0f, 2, "514.000", "8 MHz"},
        {", , , ", "", std::nullopt, std::nullopt, "", "N.D."},
        {"", "", std::nullopt, std::nullopt, "", "N.D."},
        {"Name only", "Name only", std::nullopt, std::nullopt, "", "N.D."},
        {"X,474,a,b, 2", "X", 474.0f, std::nullopt, "474.000", "N.D."},
        {"X,474,a,b,2 ", "X", 474.0f, std::nullopt, "474.000", "N.D."},
        {"X,474,a,b,02", "X", 474.0f, std::nullopt, "474.000", "N.D."},
        {"X,474,a,b,3", "X", 474.0f, std::nullopt, "474.000", "N.D."},
        {"X,\r\nRESET,a,b,2", "X", std::nullopt, 2, "", "8 MHz"},
        {"X,474\r\nRESET,a,b,2", "X", std::nullopt, 2, "", "8 MHz"},
        {"X,474,a,b,2\r\nRESET", "X", 474.0f, std::nullopt, "474.000", "N.D."},
        {"\r\nRESET,474,a,b,2", "\r\nRESET", 474.0f, 2, "474.000", "8 MHz"},
        {"X, 474,a,b,2", "X", std::nullopt, 2, "", "8 MHz"},
        {"X,474.,a,b,2", "X", std::nullopt, 2, "", "8 MHz"},
        {"X,.5,a,b,2", "X", std::nullopt, 2, "", "8 MHz"},
        {"X,-474,a,b,2", "X", std::nullopt, 2, "", "8 MHz"},
        {"X,4.7.4,a,b,2", "X", std::nullopt, 2, "", "8 MHz"},
        {"X,474e3,a,b,2", "X", std::nullopt, 2, "", "8 MHz"},
        {"X,474.1675,a,b,2", "X", 474.1675f, 2, "474.168", "8 MHz"},
    };
    // The texts for the grid are checked beside the numbers they come from, so a refused number
    // must also leave its text blank or "N.D.".
    for (const Case& c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        EXPECT_EQ(app::ChannelEntryName(entry), QString::fromUtf8(c.name)) << c.entry;
        EXPECT_EQ(app::ChannelFrequency(entry), c.frequency) << c.entry;
        EXPECT_EQ(app::ChannelBandCode(entry), c.band) << c.entry;
        EXPECT_EQ(app::ChannelFrequencyText(entry), c.frequencyText) << c.entry;
        EXPECT_EQ(app::ChannelBandText(entry), c.bandText) << c.entry;
    }
}

TEST_F(CatalogueReading, AFolderInPlaceOfTheCataloguesReadsAsAnEmptyCatalogue) {
    // As the system's INI reader does, a folder reads as a missing file: the
    // dialogs get the empty catalogue's placeholders and no box appears.
    ASSERT_TRUE(QDir(folder.path()).mkdir("transponder.ini"));
    // Both readers are tried, since satellites and regions are loaded by different functions.
    ASSERT_TRUE(QDir(folder.path()).mkdir("terrestrial.ini"));
    const app::SatelliteList satellites = app::LoadSatelliteList(folder.filePath("transponder.ini"));
    EXPECT_TRUE(satellites.Keys.isEmpty());
    ASSERT_EQ(satellites.Rows.size(), 1);
    EXPECT_EQ(satellites.Rows[0].Name, "-");
    // Row 1 is the row of dashes here, so nothing is loaded, just as with a missing file. The
    // check for message boxes is made by the fixture when the test ends.
    EXPECT_FALSE(app::LoadSatelliteTransponders(folder.filePath("transponder.ini"), 1).Loaded);
    const app::RegionList regions =
        app::LoadRegionList(TerrestrialCatalogueUser::Input, folder.filePath("terrestrial.ini"));
    EXPECT_TRUE(regions.Keys.isEmpty());
    EXPECT_FALSE(
        app::LoadRegionChannels(TerrestrialCatalogueUser::Input, 0, folder.filePath("terrestrial.ini"), 1)
            .Loaded);
}
