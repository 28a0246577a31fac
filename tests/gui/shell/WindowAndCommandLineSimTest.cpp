// The window and the command line write the same bytes: a meter's whole configuration read and
// written back untouched, once from the window and once by konfigurator-cli (in process, through a
// configuration file), each against its own stand-in meter holding the same odd contents.
#include <QTest>
#include <map>
#include <sstream>

#include "cli/Cli.h"
#include "core/lum/LumFrame.h"
#include "core/settings/KnownFolders.h"
#include "core/settings/ProgramIniFile.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// The blocks (module 10) a meter was sent by writes from log record `from` on, by code.
std::map<int, TDevByteArray> Written(const TMeterSim& sim, size_t from = 0) {
  std::map<int, TDevByteArray> out;
  const auto records = sim.Log().Records();
  for (size_t i = from; i < records.size(); ++i) {
    const TSimFrameRecord& r = records[i];
    if (r.Kind != TSimLogKind::Received) continue;
    const TLumHeader h = DecodeLumHeader(r.Bytes.data());
    if (h.Module == 10 && h.IsWrite())
      out[h.Code()] = TDevByteArray(r.Bytes.begin() + kLumHeaderSize, r.Bytes.end() - 1);
  }
  return out;
}

// The meter's clock and the blocks it moves by itself are not configuration.
bool Configuration(int code) { return code != 50; }

}  // namespace

class WindowAndCommandLineSimTest : public QObject {
  Q_OBJECT

 private slots:
  void untouchedOddContentsGoOutAlikeFromBoth() {
    TMeterSimOptions options;
    options.Content = TSimContent::Odd;

    // The window: every chapter of the meter's values read, then written.
    TSimWindow stand(options);
    for (int chapter = 1; chapter <= 5; ++chapter) {
      stand.Window().SelectChapter(chapter);
      QCOMPARE(stand.Exchange(0, esChapter), QStringLiteral("Успешно"));
    }
    // What the meter held, as its replies to the reads brought it.
    const std::map<int, TDevByteArray> held = stand.Reads(0);
    const size_t before = stand.LogSize();
    for (int chapter = 1; chapter <= 5; ++chapter) {
      stand.Window().SelectChapter(chapter);
      QCOMPARE(stand.Exchange(1, esChapter), QStringLiteral("Успешно"));
    }
    const std::map<int, TDevByteArray> fromWindow = Written(stand.Sim(), before);

    // The command line: the same set read into a file, the file written.
    TMeterSim sim(options);
    const uint16_t port = sim.ListenTcp(0);
    QVERIFY(port != 0);
    const TTempDir home;
    TFolderEnvironment folders;
    folders.Home = home.Path();
    folders.ConfigHome = folders.Home + "/config";
    folders.DocumentsDir = folders.Home + "/Documents";
    folders.CommonDataRoot = folders.Home + "/common";
    TKnownFoldersWrapper known(folders);
    known.CreateFolders();
    TSettingsMigration migration;
    auto run = [&](std::vector<std::string> args) {
      std::ostringstream out, err;
      TCliEnvironment environment;
      environment.Out = &out;
      environment.Err = &err;
      environment.Folders = &known;
      environment.Migration = &migration;
      environment.PollMs = 20;
      args.insert(args.begin(), {"--tcp", "127.0.0.1:" + std::to_string(port)});
      const int code = RunCli(args, environment);
      return code == 0 ? QString() : QString::fromStdString(out.str() + err.str());
    };
    const std::string file = folders.Home + "/meter.tarvik880c";
    QCOMPARE(run({"read", "--set", "all", "--out", file}), QString());
    const size_t cliBefore = sim.Log().Records().size();
    QCOMPARE(run({"write", "--in", file}), QString());
    const std::map<int, TDevByteArray> fromCli = Written(sim, cliBefore);

    // The same blocks with the same bytes (the window also sends what it never reads: the contrast
    // in force and the like, which no file holds); every one as the meter held it, but for the bytes the
    // protocol zeroes.
    QStringList windowOnly, cliOnly;
    for (const auto& [code, bytes] : fromWindow)
      if (Configuration(code) && !fromCli.count(code) && held.count(code))
        windowOnly << QString::number(code);
    for (const auto& [code, bytes] : fromCli)
      if (Configuration(code) && !fromWindow.count(code)) cliOnly << QString::number(code);
    QCOMPARE(windowOnly.join(","), QString());
    QCOMPARE(cliOnly.join(","), QString());
    QVERIFY(fromWindow.size() > 30);
    for (int code : {3, 35, 37, 41, 62}) QVERIFY(fromWindow.count(code));
    QStringList apart, changed;
    for (const auto& [code, bytes] : fromWindow) {
      if (!Configuration(code) || !held.count(code)) continue;
      if (const int at = FirstDifference(bytes, fromCli.at(code)); at >= 0)
        apart << QStringLiteral("%1 at byte %2").arg(code).arg(at);
      if (const int at = FirstDifference(bytes, ProtocolWritten(code, held.at(code))); at >= 0)
        changed << QStringLiteral("%1 at byte %2").arg(code).arg(at);
    }
    QCOMPARE(apart.join(", "), QString());
    QCOMPARE(changed.join(", "), QString());
  }
};

KONFIG_GUI_TEST(WindowAndCommandLineSimTest)
#include "WindowAndCommandLineSimTest.moc"
