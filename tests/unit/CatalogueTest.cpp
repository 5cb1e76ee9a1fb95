// The shipped catalogues, the converter that makes them, their installation
// into the config folder and the readers the tuning dialogs use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/Catalogues.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The lines of a catalogue file; fails the test on a line end other than CR LF.
QList<QByteArray> CrLfLines(const QByteArray& content) {
    EXPECT_TRUE(content.endsWith("\r\n"));
    QList<QByteArray> lines = content.split('\n');
    lines.removeLast();  // after the final line end
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << "line without CR LF: " << line.constData();
        line.chop(1);
        EXPECT_FALSE(line.contains('\r')) << "bare CR in: " << line.constData();
    }
    return lines;
}

// A catalogue in its sections: name -> key/value pairs in file order, and the
// order of the sections.
struct Catalogue {
    QList<QByteArray> comments;  // lines before the first section
    QList<QByteArray> order;
    QMap<QByteArray, QList<std::pair<QByteArray, QByteArray>>> sections;

    QList<QByteArray> Entries(const QByteArray& section) const {
        QList<QByteArray> entries;
        for (const auto& [key, value] : sections.value(section))
            if (key != "0") entries << value;
        return entries;
    }
};

Catalogue Parse(const QByteArray& content) {
    Catalogue catalogue;
    QByteArray current;
    for (const QByteArray& line : CrLfLines(content)) {
        if (line.startsWith('[')) {
            EXPECT_TRUE(line.endsWith(']')) << line.constData();
            current = line.mid(1, line.size() - 2);
            EXPECT_FALSE(catalogue.sections.contains(current)) << "section twice: " << current.constData();
            catalogue.order << current;
            catalogue.sections[current];
        } else if (current.isEmpty()) {
            catalogue.comments << line;
        } else {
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
    ASSERT_EQ(catalogue.comments.size(), 2);
    for (const QByteArray& comment : catalogue.comments) EXPECT_TRUE(comment.startsWith("; "));
    ASSERT_FALSE(catalogue.order.isEmpty());
    EXPECT_EQ(catalogue.order.front(), "List");
    QList<QByteArray> keys;
    for (const auto& [key, name] : catalogue.sections.value("List")) {
        EXPECT_TRUE(QRegularExpression("^[0-9]{4}$").match(QString::fromLatin1(key)).hasMatch())
            << key.constData();
        EXPECT_FALSE(name.isEmpty()) << key.constData();
        keys << key;
    }
    EXPECT_EQ(catalogue.order.mid(1), keys) << "one section per key, in list order";
    QList<QByteArray> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted) << "listed in key order";
    for (const QByteArray& key : keys) {
        const auto& pairs = catalogue.sections.value(key);
        ASSERT_FALSE(pairs.isEmpty()) << key.constData();
        EXPECT_EQ(pairs.front().first, "0") << key.constData();
        EXPECT_EQ(pairs.front().second.toInt(), pairs.size() - 1) << key.constData();
        for (int n = 1; n < pairs.size(); ++n) {
            EXPECT_EQ(pairs[n].first, QByteArray::number(n)) << key.constData();
            EXPECT_FALSE(pairs[n].second.isEmpty()) << key.constData() << " entry " << n;
        }
    }
}

bool AsciiOnly(const QByteArray& content) {
    for (char c : content)
        if (static_cast<unsigned char>(c) > 0x7e || (c < 0x20 && c != '\r' && c != '\n')) return false;
    return true;
}

QString BuildDir() { return QFileInfo(QStringLiteral(DEVSIM_PATH)).absolutePath(); }
QString Converter() { return BuildDir() + QStringLiteral("/catalogue-convert"); }

struct ConverterRun {
    int exitCode = -1;
    QString output;  // stdout and stderr
};

ConverterRun RunConverter(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Converter(), arguments);
    ConverterRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.output = "did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

// First line where two files differ, for a readable failure.
QString FirstDifference(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> left = a.split('\n'), right = b.split('\n');
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const QByteArray l = i < left.size() ? left[i] : "<end>", r = i < right.size() ? right[i] : "<end>";
        if (l != r) return QString("line %1: \"%2\" / \"%3\"").arg(i + 1).arg(l.trimmed(), r.trimmed());
    }
    return QString();
}

const char* const ScanTables = "/usr/share/dvb";

}  // namespace

// --- The shipped pair -----------------------------------------------------

TEST(CatalogueFiles, ShippedPairIsInTheResourcesAndEqualsTheCommittedFiles) {
    for (const QString& name : app::CatalogueFileNames) {
        const QByteArray shipped = app::ShippedCatalogue(name);
        ASSERT_FALSE(shipped.isEmpty()) << name.toStdString();
        EXPECT_EQ(shipped, ReadAll(QStringLiteral(TEST_SOURCE_DIR "/resources/catalogues/") + name))
            << name.toStdString();
    }
    EXPECT_TRUE(app::ShippedCatalogue("config.ini").isEmpty());
}

TEST(CatalogueFiles, ShippedPairHasTheCatalogueShape) {
    for (const QString& name : app::CatalogueFileNames) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray content = app::ShippedCatalogue(name);
        EXPECT_TRUE(AsciiOnly(content));
        ExpectCatalogueShape(Parse(content));
    }
}

TEST(CatalogueFiles, ShippedSatellitesHoldOnlyReceivableSortedDistinctTransponders) {
    const Catalogue catalogue = Parse(app::ShippedCatalogue("transponder.ini"));
    const auto& list = catalogue.sections.value("List");
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(catalogue.sections.value("List").front().first, "0090");
    bool hotBird = false;
    for (const auto& [key, name] : list) {
        if (key == "0130") hotBird = name == "Hot Bird";
        SCOPED_TRACE(key.toStdString());
        std::pair<int, QByteArray> previous{0, QByteArray()};
        QSet<QByteArray> seen;
        for (const QByteArray& entry : catalogue.Entries(key)) {
            const QList<QByteArray> fields = entry.split(',');
            ASSERT_EQ(fields.size(), 7) << entry.constData();
            bool numeric = false;
            const int frequency = fields[0].toInt(&numeric);
            ASSERT_TRUE(numeric) << entry.constData();
            EXPECT_TRUE((frequency >= 3400 && frequency <= 4200) ||
                        (frequency >= 10700 && frequency <= 12750))
                << entry.constData();
            EXPECT_TRUE(fields[1] == "V" || fields[1] == "H") << entry.constData();
            const int symbolRate = fields[2].toInt(&numeric);
            EXPECT_TRUE(numeric && symbolRate >= 100 && symbolRate <= 45000) << entry.constData();
            // Circular polarization: right-hand on 13 V, left-hand on 18 V.
            if (fields[6] == "R" || fields[6] == "L") {
                EXPECT_EQ(fields[1], fields[6] == "R" ? "V" : "H") << entry.constData();
            }
            const std::pair<int, QByteArray> here{frequency, fields[1]};
            EXPECT_LE(previous, here) << "sorted by frequency, then polarization: " << entry.constData();
            previous = here;
            EXPECT_FALSE(seen.contains(entry)) << "duplicate " << entry.constData();
            seen.insert(entry);
        }
    }
    EXPECT_TRUE(hotBird) << "key 0130 is Hot Bird, the satellite selected at start-up";
}

TEST(CatalogueFiles, ShippedRegionsNameTheirChannelsByTheBandPlans) {
    const Catalogue catalogue = Parse(app::ShippedCatalogue("terrestrial.ini"));
    const auto& list = catalogue.sections.value("List");
    ASSERT_GE(list.size(), 3);
    // Numbered consecutively so that the default region 0146 is the CEPT plan.
    for (int i = 1; i < list.size(); ++i) EXPECT_EQ(list[i].first.toInt(), list[i - 1].first.toInt() + 1);
    const QMap<QByteArray, QByteArray> names = [&] {
        QMap<QByteArray, QByteArray> map;
        for (const auto& [key, name] : list) map[key] = name;
        return map;
    }();
    EXPECT_EQ(names.value("0146"), "Europe (CEPT plan)");
    EXPECT_NE(list.front().first, "0146") << "the default region is not the first row";

    for (const auto& [key, name] : list) {
        SCOPED_TRACE(key.toStdString());
        double previous = 0;
        for (const QByteArray& entry : catalogue.Entries(key)) {
            const QList<QByteArray> fields = entry.split(',');
            ASSERT_EQ(fields.size(), 5) << entry.constData();
            EXPECT_TRUE(QRegularExpression("^[0-9]+(\\.[0-9]*[1-9])?$")
                            .match(QString::fromLatin1(fields[1]))
                            .hasMatch())
                << "MHz with only the decimals needed: " << entry.constData();
            const double frequency = fields[1].toDouble();
            EXPECT_GT(frequency, previous) << "sorted, one entry per frequency: " << entry.constData();
            previous = frequency;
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
    for (const Expected& e : expected)
        EXPECT_TRUE(catalogue.Entries(e.region).contains(e.entry)) << e.region << ": " << e.entry;
}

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
        const QByteArray freshSource = fresh.split('\n').value(1),
                         shippedSource = shipped.split('\n').value(1);
        if (freshSource != shippedSource)
            GTEST_SKIP() << "the installed tables are not those of the committed pair: "
                         << freshSource.trimmed().constData() << " / " << shippedSource.trimmed().constData();
        EXPECT_TRUE(fresh == shipped)
            << name.toStdString() << " differs from a fresh conversion at "
            << FirstDifference(fresh, shipped).toStdString() << "; copy build/catalogues/"
            << name.toStdString() << " into resources/catalogues/";
    }
}

// --- The converter on tables of our own -----------------------------------

namespace {

QByteArray SatelliteSection(const char* frequency, const char* polarization, const char* symbolRate,
                            const char* extra = "") {
    return QByteArray("[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = ") + frequency +
           "\n\tPOLARIZATION = " + polarization + "\n\tSYMBOL_RATE = " + symbolRate +
           "\n\tINNER_FEC = 3/4\n" + extra + "\tINVERSION = AUTO\n\n";
}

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
    // Copied from a listing site: the whole table is left out.
    WriteAll(dir + "/dvb-s/Astra-19.2E",
             "# Channel table for Astra 1KR at 19.2E\n# Source: http://www.LyngSat.com/x\n" +
                 SatelliteSection("11362000", "HORIZONTAL", "22000000"));
    // Thor, a west position; a section it cannot read is left out with a warning.
    WriteAll(dir + "/dvb-s/Thor-1.0W", SatelliteSection("10747000", "HORIZONTAL", "25000000") +
                                           SatelliteSection("10778000", "CIRCULAR", "1"));

    WriteAll(dir + "/dvb-t/auto-Default",
             TerrestrialSection("474000000", "8000000") + TerrestrialSection("177500000", "7000000") +
                 TerrestrialSection("474000000", "8000000", "CHANNEL", "DVBT2") +
                 TerrestrialSection("473833000", "8000000") + TerrestrialSection("850167000", "8000000") +
                 TerrestrialSection("100000000", "8000000") + TerrestrialSection("600000000", "5000000"));
    WriteAll(dir + "/dvb-t/au-Sydney",
             "# Sydney\n#\n# ## Service - Channel - Network owner\n#\n"
             "## TCN - CH8 - Nine Network\n" +
                 TerrestrialSection("191625000", "7000000") + "## XYZ - CH9 - Nobody\n" +
                 TerrestrialSection("177500000", "7000000"));
    WriteAll(dir + "/dvb-t/auto-Taiwan", TerrestrialSection("533000000", "6000000"));
    WriteAll(dir + "/dvb-c/de-Kabel_Deutschland-Hannover",
             TerrestrialSection("330000000", "", "CHANNEL", "DVBC/ANNEX_A") +
                 TerrestrialSection("114000000", "", "CHANNEL", "DVBC/ANNEX_A") +
                 TerrestrialSection("498000000", "", "CHANNEL", "DVBC/ANNEX_A"));
    WriteAll(dir + "/dvb-t/uk-CrystalPalace", TerrestrialSection("490000000", "8000000", "C23 BBC A") +
                                                  TerrestrialSection("482000000", "8000000", "C22 ARQ A"));
}

}  // namespace

TEST(CatalogueConverter, AppliesTheConversionRulesToEachTable) {
    ASSERT_TRUE(QFileInfo(Converter()).isExecutable()) << Converter().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteTables(dir.filePath("tables"));
    WriteAll(dir.filePath("status"),
             "Package: other\nVersion: 9\n\nPackage: dtv-scan-tables\nStatus: install ok "
             "installed\nVersion: 0+git20190925.6d01903-0.1\n\n");
    const ConverterRun run =
        RunConverter({"--tables", dir.filePath("tables"), "--out", dir.filePath("out"), "--dpkg-status",
                      dir.filePath("status"), "--depfile", dir.filePath("out/catalogues.d")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("dvb-s/Astra-19.2E: copied from a commercial listing site, left out"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("polarization \"CIRCULAR\"")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("bandwidth \"5000000\"")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("comment names CH9, the band plan CH6")) << run.output.toStdString();

    const QByteArray source = "; source: Debian package dtv-scan-tables 0+git20190925.6d01903-0.1\r\n";
    const QByteArray transponder = ReadAll(dir.filePath("out/transponder.ini"));
    ExpectCatalogueShape(Parse(transponder));
    EXPECT_EQ(transponder.mid(transponder.indexOf("\r\n") + 2),
              source +
                  "[List]\r\n0130=Hot Bird\r\n3590=Thor\r\n"
                  "[0130]\r\n0=7\r\n"
                  "1=3400,V,100,DVBS,3/4,QPSK,V\r\n"
                  "2=10719,H,27500,DVBS,3/4,QPSK,H\r\n"
                  "3=10719,V,27500,DVBS,3/4,QPSK,V\r\n"
                  "4=10724,H,29900,DVBS,3/4,8PSK,H\r\n"
                  "5=11700,H,22000,DVBS,3/4,QPSK,L\r\n"
                  "6=11700,V,22000,DVBS,3/4,QPSK,R\r\n"
                  "7=12750,H,45000,DVBS,3/4,QPSK,H\r\n"
                  "[3590]\r\n0=1\r\n1=10747,H,25000,DVBS,3/4,QPSK,H\r\n")
        << transponder.constData();

    const QByteArray terrestrial = ReadAll(dir.filePath("out/terrestrial.ini"));
    ExpectCatalogueShape(Parse(terrestrial));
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
    EXPECT_TRUE(depfile.contains("dvb-s/Hotbird-13.0E")) << depfile.constData();
    EXPECT_TRUE(depfile.contains("dvb-c/de-Kabel_Deutschland-Hannover")) << depfile.constData();
    EXPECT_FALSE(depfile.contains("auto-Australia"))
        << "a missing table is no input: " << depfile.constData();
}

TEST(CatalogueConverter, NamesAnUnknownPackageVersionAndRefusesAnEmptyTablesFolder) {
    ASSERT_TRUE(QFileInfo(Converter()).isExecutable());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteAll(dir.filePath("tables/dvb-s/Thor-1.0W"), SatelliteSection("10747000", "HORIZONTAL", "25000000"));
    WriteAll(dir.filePath("tables/dvb-t/auto-Taiwan"), TerrestrialSection("533000000", "6000000"));
    ConverterRun run = RunConverter({"--tables", dir.filePath("tables"), "--out", dir.filePath("out"),
                                     "--dpkg-status", dir.filePath("no-status")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(ReadAll(dir.filePath("out/terrestrial.ini"))
                    .contains("\r\n; source: dtv-scan-tables, version unknown\r\n"));

    run = RunConverter({"--tables", dir.filePath("nothing"), "--out", dir.filePath("out2")});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out2/transponder.ini")));
    EXPECT_EQ(RunConverter({"--tables"}).exitCode, 2);
}

// --- Installing into the config folder -------------------------------------

TEST(InstallCatalogues, CopiesBothWhenMissing) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    EXPECT_TRUE(app::InstallCatalogues(config.path()));
    for (const QString& name : app::CatalogueFileNames) {
        EXPECT_EQ(ReadAll(config.filePath(name)), app::ShippedCatalogue(name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo(config.filePath(name)).isWritable())
            << "an ordinary file the operator may edit";
    }
    // Installing again changes nothing.
    EXPECT_TRUE(app::InstallCatalogues(config.path() + "/"));
}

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
        ASSERT_TRUE(WriteAll(config.filePath(c.name), c.content));
        EXPECT_TRUE(app::InstallCatalogues(config.path()));
        EXPECT_EQ(ReadAll(config.filePath(c.name)), c.content);
        for (const QString& other : app::CatalogueFileNames)
            if (other != c.name) {
                EXPECT_EQ(ReadAll(config.filePath(other)), app::ShippedCatalogue(other));
            }
    }
}

TEST(InstallCatalogues, ReportsWhatItCannotInstallAndInstallsTheRest) {
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkdir("transponder.ini"));
    EXPECT_FALSE(app::InstallCatalogues(config.path()));
    EXPECT_TRUE(QFileInfo(config.filePath("transponder.ini")).isDir());
    EXPECT_EQ(ReadAll(config.filePath("terrestrial.ini")), app::ShippedCatalogue("terrestrial.ini"));

    // A config folder that is not there is not created here (start-up does that).
    EXPECT_FALSE(app::InstallCatalogues(config.filePath("missing")));
    EXPECT_FALSE(QFileInfo::exists(config.filePath("missing")));
}
