// The graph's context menu: EQ text exported to a file or the clipboard, and
// read back, fitted to the bands on show and applied through the band write
// path, on the real window with a link object on an in-memory port.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <set>

#include "Frames.h"
#include "LinkedWindow.h"
#include "NumberFormat.h"
#include "ScaleTables.h"
#include "Scales.h"
#include "Stamp.h"

namespace aec::test {
namespace {

constexpr int MusicPage = 0;
constexpr int MicPage = 1;
constexpr int MainPage = 3;
constexpr int CenterPage = 4;
constexpr int SystemPageIndex = 7;

const char* const RoomCurve =
    "Preamp: -4.4 dB\n"
    "Filter 1: ON PK Fc 94 Hz Gain 2.2 dB Q 2.2\n"
    "Filter  2: ON  LSC      Fc     105 Hz  Gain  -6.6 dB  Q 0.700\n"
    "Filter 3: ON HSC Fc 10000 Hz Gain 4.5 dB Q 0.7\n"
    "Filter 4: OFF PK Fc 500 Hz Gain 0 dB Q 1\n";

using Bands = std::vector<EqBandFields>;

Bands BandsHeld(const ParamStore& store, int channel) {
  Bands bands(static_cast<std::size_t>(EqBandCount[static_cast<std::size_t>(channel)]));
  for (std::size_t b = 0; b < bands.size(); ++b) {
    for (int f = 0; f < EqFieldCount; ++f) bands[b][f] = store.BandField(channel, int(b), f);
  }
  return bands;
}

// What the library makes of `text` on `channel`: the bands the window must apply.
Bands Fitted(const char* text, int channel, const Bands& current) {
  const auto parsed = ParseEqText(text);
  const auto fit = FitToChannel(std::get<ParsedEqText>(parsed), channel, current);
  return std::get<EqFitReport>(fit).bands;
}

Bytes BandFrame(int channel, int band, const EqBandFields& fields) {
  std::array<std::int32_t, EqFieldCount> values{};
  std::copy(fields.begin(), fields.end(), values.begin());
  return BuildBlockFrame(CmdWrite, EqBlockAddress[channel], EqBandPayload(band, values))
      .value_or(Bytes{});
}

// A device that answers each read request of a transfer with what `block`
// holds: the reload after a mode recall brings the device's rows.
Bytes ReplyFrom(const ChannelBlockTable& block, const Bytes& request) {
  const auto address = static_cast<ParamAddress>(request[4] << 8 | request[5]);
  if (address == AddrChannelRequest) {
    const int channel = request[6];
    // The row's values, without the upload's channel number and 0 before them.
    const Bytes upload = ChannelUploadPayload(block, channel);
    return *BuildBlockFrame(CmdWrite, MakeAddress(channel, 0),
                            Bytes(upload.begin() + 2, upload.end()));
  }
  return *BuildBlockFrame(CmdWrite, address, Bytes{0, 0});
}

struct Question {
  QString title;
  QString text;
};

struct Choice {
  FileDialogKind kind;
  QString title;
  QString start;
  QString filter;
};

class EqExchangeTest : public LinkedWindowTest {
 protected:
  void SetUp() override {
    window.ResetEq(AllChannels);
    window.SetQuestionAnswerer([this](const QString& title, const QString& text, QuestionButtons) {
      questions.push_back({title, text});
      return answerYes;
    });
    window.SetFileChooser([this](FileDialogKind kind, const QString& title, const QString& start,
                                 const QString& filter) {
      choices.push_back({kind, title, start, filter});
      return nextFile;
    });
  }
  void TearDown() override { window.EqExchangeMenu()->hide(); }

  void OnPage(int page) {
    window.ShowPage(page);
    port.ClearWrites();
  }
  // The device answers every request of the reload after a mode recall from
  // the recalled rows, and acknowledges everything else.
  void AnswerTheReload(const ChannelBlockTable& recalled) {
    const std::uint8_t ack[2] = {0xFE, 0xBB};
    for (int answered = 0; peer.transferTimer().isActive() && answered < 100; ++answered) {
      const std::vector<Bytes> frames = port.Frames();
      ASSERT_FALSE(frames.empty());
      const Bytes request = frames.back();
      port.ClearWrites();
      port.Deliver(request[3] == CmdRead ? ReplyFrom(recalled, request) : Bytes(ack, ack + 2));
    }
  }
  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    window.PasteEq();
  }
  // Lets the link send what it queued, the device acknowledging each frame;
  // the band frames sent, each once.
  std::set<Bytes> SentBandFrames() {
    const std::uint8_t ack[2] = {0xFE, 0xBB};
    for (int i = 0; i < 40; ++i) {
      link.OnPaceTick();
      port.Deliver(ack);
    }
    std::set<Bytes> frames;
    for (const Bytes& frame : port.Frames()) {
      if (frame.size() > 6 && frame[3] == CmdWrite && frame[2] > 6) frames.insert(frame);
    }
    return frames;
  }
  QStringList MessageTexts() const {
    QStringList texts;
    for (const Message& m : messages) texts << m.text;
    return texts;
  }

  bool answerYes = true;
  QString nextFile;
  std::vector<Question> questions;
  std::vector<Choice> choices;
};

QPoint EmptyGraphPoint(EqGraphView& graph) {
  for (int y = 4; y < graph.height(); y += 7) {
    for (int x = 4; x < graph.width(); x += 7) {
      if (!graph.childAt(x, y)) return {x, y};
    }
  }
  return {-1, -1};
}

void RightClick(QWidget* target, QPoint at) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
}

TEST_F(EqExchangeTest, MenuOpensOnTheEmptyGraphOnlyWithItsEntries) {
  window.show();
  OnPage(MainPage);
  QMenu* menu = window.EqExchangeMenu();
  ASSERT_NE(menu, nullptr);

  QWidget* marker = window.Graph().Marker(0);
  ASSERT_TRUE(marker->isVisible());
  RightClick(marker, QPoint(marker->width() / 2, marker->height() / 2));
  EXPECT_FALSE(menu->isVisible()) << "a right click on a marker steps its Q";

  const QPoint empty = EmptyGraphPoint(window.Graph());
  ASSERT_GE(empty.x(), 0);
  RightClick(&window.Graph(), empty);
  ASSERT_TRUE(menu->isVisible());
  QStringList captions;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    captions << action->text();
    // Nothing has been edited yet: nothing to undo or redo.
    const bool history = action == window.UndoAction() || action == window.RedoAction();
    EXPECT_EQ(action->isEnabled(), !history) << action->text().toStdString();
  }
  EXPECT_EQ(captions, (QStringList{"导入EQ...", "导出EQ...", "复制EQ", "粘贴EQ", "撤销", "重做"}));
  menu->hide();

  // A page without a graph with bands offers no exchange.
  OnPage(SystemPageIndex);
  window.ShowEqExchangeMenu(QPoint(10, 10));
  for (const QAction* action : menu->actions()) EXPECT_FALSE(action->isEnabled());
}

TEST_F(EqExchangeTest, PastedCurveIsAppliedToTablesBoxesGraphAndDevice) {
  OnPage(MainPage);
  Connected();
  const Bands before = BandsHeld(link.Params(), ChannelMain);
  const Bands expected = Fitted(RoomCurve, ChannelMain, before);
  ASSERT_NE(expected, before);

  Paste(QString::fromLatin1(RoomCurve));

  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, "导入EQ");
  EXPECT_TRUE(questions[0].text.contains("最大偏差：")) << questions[0].text.toStdString();
  EXPECT_TRUE(questions[0].text.contains("主输出")) << questions[0].text.toStdString();
  EXPECT_TRUE(messages.empty()) << MessageTexts().join(' ').toStdString();
  EXPECT_EQ(BandsHeld(link.Params(), ChannelMain), expected);

  std::set<Bytes> frames;
  for (int b = 0; b < EqBandCount[ChannelMain]; ++b) {
    const EqBandFields& band = expected[static_cast<std::size_t>(b)];
    if (band != before[static_cast<std::size_t>(b)]) frames.insert(BandFrame(ChannelMain, b, band));
    const QString n = QString::number(b + 1);
    const auto* type = window.findChild<QComboBox*>("MainModeBox" + n);
    const auto* freq = window.findChild<QLineEdit*>("MainFreEdit" + n);
    const auto* gain = window.findChild<QLineEdit*>("MainGainEdit" + n);
    ASSERT_TRUE(type && freq && gain);
    EXPECT_EQ(type->currentIndex(), band[EqFieldType]) << b;
    EXPECT_EQ(freq->text(), QString::fromLatin1(FreqScale.Text(band[EqFieldFreq]))) << b;
    EXPECT_EQ(gain->text(), QString::fromStdString(FormatFixed(band[EqFieldGain] / 5.0 - 24, 1)));
    const CurveSlot& slot = window.Graph().Slots().Slot(b);
    EXPECT_EQ(slot.frequency, static_cast<float>(FreqScale.Value(band[EqFieldFreq]))) << b;
    EXPECT_FLOAT_EQ(slot.gain, band[EqFieldGain] / 5.0f - 24.0f) << b;
  }
  // One frame for each band that changed, none for the bands left flat.
  EXPECT_EQ(SentBandFrames(), frames);
  EXPECT_LT(frames.size(), std::size_t(EqBandCount[ChannelMain]));
}

TEST_F(EqExchangeTest, PasteWhileNotConnectedChangesTheScreenAndSendsNothing) {
  OnPage(MainPage);
  ASSERT_TRUE(port.Open(QStringLiteral("COM3")));
  const Bands expected = Fitted(RoomCurve, ChannelMain, BandsHeld(link.Params(), ChannelMain));
  Paste(QString::fromLatin1(RoomCurve));
  EXPECT_EQ(BandsHeld(link.Params(), ChannelMain), expected);
  EXPECT_EQ(window.findChild<QLineEdit*>("MainFreEdit1")->text(),
            QString::fromLatin1(FreqScale.Text(expected[0][EqFieldFreq])));
  EXPECT_TRUE(SentBandFrames().empty());
}

// What must stay as it was when an import is turned down or refused.
struct Untouched {
  ParamImageTable image;
  ChannelBlockTable block;
  QStringList boxes;
};

Untouched Snapshot(const ParamStore& store, MainWindow& window) {
  QStringList boxes;
  for (const QLineEdit* box : window.findChildren<QLineEdit*>()) boxes << box->text();
  return {store.ParamImage, store.ChannelBlock, boxes};
}

void ExpectUntouched(const Untouched& before, const ParamStore& store, MainWindow& window) {
  const Untouched now = Snapshot(store, window);
  EXPECT_TRUE(now.image == before.image);
  EXPECT_TRUE(now.block == before.block);
  EXPECT_EQ(now.boxes, before.boxes);
}

TEST_F(EqExchangeTest, AnsweringNoChangesNothing) {
  OnPage(MainPage);
  Connected();
  answerYes = false;
  const Untouched before = Snapshot(link.Params(), window);
  Paste(QString::fromLatin1(RoomCurve));
  EXPECT_EQ(questions.size(), 1u);
  ExpectUntouched(before, link.Params(), window);
  EXPECT_TRUE(SentBandFrames().empty());
}

struct RefusedCase {
  const char* what;
  std::string text;
  bool fromFile;
  // The reason the message must give: the library's, or the window's own.
  std::function<std::string(const std::string&)> reason;
};

std::string TextRefusal(const std::string& text) {
  return "无法导入EQ：\n" + std::get<EqTextError>(ParseEqText(text)).Message();
}

std::string FitRefusal(const std::string& text) {
  const auto parsed = ParseEqText(text);
  const Bands flat(5);
  return "无法导入EQ：\n" +
         std::get<EqFitError>(FitToChannel(std::get<ParsedEqText>(parsed), ChannelMain, flat))
             .reason;
}

TEST_F(EqExchangeTest, RefusedTextOrFitSaysWhyAndChangesNothing) {
  std::string sixFilters;
  for (int n = 1; n <= 6; ++n) {
    sixFilters += "Filter " + std::to_string(n) + ": ON PK Fc " + std::to_string(100 * n) +
                  " Hz Gain 3 dB Q 1\n";
  }
  const std::string unknownType =
      "Filter 1: ON PK Fc 94 Hz Gain 2.2 dB Q 2.2\nFilter 2: ON NO Fc 500 Hz Gain 1 dB Q 1\n";
  const RefusedCase cases[] = {
      {"unknown type, pasted", unknownType, false, TextRefusal},
      {"unknown type, from a file", unknownType, true, TextRefusal},
      {"six filters for five bands", sixFilters, false, FitRefusal},
      {"empty clipboard", " \n", false, [](const std::string&) { return "剪贴板中没有EQ文本!"; }},
  };
  QTemporaryDir folder;
  OnPage(MainPage);
  Connected();
  for (const RefusedCase& c : cases) {
    messages.clear();
    const Untouched before = Snapshot(link.Params(), window);
    if (c.fromFile) {
      nextFile = folder.filePath("room.txt");
      QFile file(nextFile);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.text.data(), qint64(c.text.size()));
      file.close();
      window.ImportEqFile();
    } else {
      Paste(QString::fromStdString(c.text));
    }
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].text.toStdString(), c.reason(c.text)) << c.what;
    EXPECT_TRUE(questions.empty()) << c.what;
    ExpectUntouched(before, link.Params(), window);
    EXPECT_TRUE(SentBandFrames().empty()) << c.what;
  }
  // The refused text names its line.
  EXPECT_NE(TextRefusal(unknownType).find("line 2"), std::string::npos);
}

TEST_F(EqExchangeTest, AutomaticModeRefusesImportAndPaste) {
  link.Params().StoreWrite(AddrAutoManual, 0);  // automatic
  window.RefreshAllControls(AllChannels);
  OnPage(MusicPage);
  Connected();
  nextFile = QStringLiteral("/nonexistent/room.txt");
  const Untouched before = Snapshot(link.Params(), window);
  for (void (MainWindow::*entry)() : {&MainWindow::PasteEq, &MainWindow::ImportEqFile}) {
    messages.clear();
    QGuiApplication::clipboard()->setText(QString::fromLatin1(RoomCurve));
    (window.*entry)();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "自动模式下不能修改音乐EQ!");
  }
  EXPECT_TRUE(choices.empty());
  EXPECT_TRUE(questions.empty());
  ExpectUntouched(before, link.Params(), window);
  EXPECT_TRUE(SentBandFrames().empty());
}

struct ShownSetCase {
  const char* what;
  int page;
  const char* selector;  // the button that selects the set on show
  int channel;           // whose bands the paste changes
  int column;            // ChannelBlock column of the changed set's first band field
  int otherRow;          // the set that must keep its values
  int otherColumn;
  const char* caption;  // how the report names the bands it changes
};

TEST_F(EqExchangeTest, PasteGoesToTheMicrophoneGroupAndSetOnShow) {
  const ShownSetCase cases[] = {
      {"microphone group B", MicPage, "MicBBtn", ChannelMicB, EqFirstBand[ChannelMicB], ChannelMicA,
       EqFirstBand[ChannelMicA], "导入到：麦克风B组\n"},
      {"music Dance set", MusicPage, "DiscoModeBtn", ChannelMusic,
       EqFirstBand[ChannelMusic] + MusicDanceOffset, ChannelMusic, EqFirstBand[ChannelMusic],
       "导入到：音乐（舞蹈）\n"},
  };
  for (const ShownSetCase& c : cases) {
    window.ResetEq(AllChannels);
    window.AutoModeBtnClick(Find<PictureButton>("ManulModeBtn"));
    Find<PictureButton>(c.selector)->click();
    OnPage(c.page);
    Connected();
    questions.clear();
    const ParamStore& store = link.Params();
    const ChannelBlockTable blockBefore = store.ChannelBlock;
    const Bands before = BandsHeld(store, c.channel);
    const Bands expected = Fitted(RoomCurve, c.channel, before);

    Paste(QString::fromLatin1(RoomCurve));

    ASSERT_EQ(questions.size(), 1u) << c.what;
    EXPECT_TRUE(questions[0].text.startsWith(QString::fromUtf8(c.caption)))
        << questions[0].text.toStdString();
    EXPECT_EQ(BandsHeld(store, c.channel), expected) << c.what;
    for (int i = 0; i < EqBandCount[c.channel] * EqFieldCount; ++i) {
      EXPECT_EQ(store.ChannelBlock.Get(c.channel, c.column + i),
                expected[std::size_t(i / EqFieldCount)][std::size_t(i % EqFieldCount)])
          << c.what << " field " << i;
      EXPECT_EQ(store.ChannelBlock.Get(c.otherRow, c.otherColumn + i),
                blockBefore.Get(c.otherRow, c.otherColumn + i))
          << c.what << " field " << i;
    }
    // The first box of the page shows the pasted band.
    const auto* gain = qobject_cast<QLineEdit*>(window.Bindings().Main(
        MakeAddress(PageChannel[std::size_t(c.page)], EqFieldIndex(c.channel, 0, EqFieldGain))));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->text(),
              QString::fromStdString(FormatFixed(expected[0][EqFieldGain] / 5.0 - 24, 1)));
    std::set<Bytes> frames;
    for (std::size_t b = 0; b < expected.size(); ++b) {
      if (expected[b] != before[b]) frames.insert(BandFrame(c.channel, int(b), expected[b]));
    }
    EXPECT_EQ(SentBandFrames(), frames) << c.what;
    Find<PictureButton>(c.page == MicPage ? "MicABtn" : "SingModeBtn")->click();
    port.Close();
  }
}

// The fields a band uses: type, frequency, gain and the Q of its type.
std::vector<int> FieldsInUse(const Bands& bands) {
  std::vector<int> fields;
  for (const EqBandFields& band : bands) {
    fields.insert(fields.end(), {band[EqFieldType], band[EqFieldFreq], band[EqFieldGain],
                                 band[band[EqFieldType] == 0 ? EqFieldQ : EqFieldQAlt]});
  }
  return fields;
}

// Distinct bands on the main output: every type, gains up and down, Qs apart.
void ShapeMainOutput(ParamStore& store) {
  const EqBandFields shaped[5] = {{1, 40, 140, 16, 6},
                                  {0, 110, 95, 30, 10},
                                  {0, 180, 133, 5, 10},
                                  {0, 250, 70, 60, 10},
                                  {2, 320, 150, 16, 20}};
  for (int b = 0; b < 5; ++b) {
    for (int f = 0; f < EqFieldCount; ++f) {
      store.StoreWrite(MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, b, f)), shaped[b][f]);
    }
  }
}

TEST_F(EqExchangeTest, CopiedBandsPastedOnAnotherOutputAreTheSame) {
  ShapeMainOutput(link.Params());
  window.RefreshAllControls(AllChannels);
  OnPage(MainPage);
  window.CopyEq();
  OnPage(CenterPage);
  Connected();
  ASSERT_NE(FieldsInUse(BandsHeld(link.Params(), ChannelCenter)),
            FieldsInUse(BandsHeld(link.Params(), ChannelMain)));
  window.PasteEq();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].text.contains("中置输出")) << questions[0].text.toStdString();
  EXPECT_EQ(FieldsInUse(BandsHeld(link.Params(), ChannelCenter)),
            FieldsInUse(BandsHeld(link.Params(), ChannelMain)));
  EXPECT_EQ(SentBandFrames().size(), 5u);
}

TEST_F(EqExchangeTest, ExportedFileImportsOnAnotherOutputAndTheFolderIsRemembered) {
  QTemporaryDir folder;
  ShapeMainOutput(link.Params());
  window.RefreshAllControls(AllChannels);
  OnPage(MainPage);
  nextFile = QDir(folder.path()).filePath("venue");  // typed without the suffix
  window.ExportEqFile();
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].kind, FileDialogKind::Save);
  EXPECT_EQ(choices[0].title, "导出EQ");
  EXPECT_EQ(choices[0].filter, "*.txt");
  EXPECT_EQ(QFileInfo(choices[0].start).fileName(), "main-eq.txt");
  const QString written = nextFile + ".txt";
  ASSERT_TRUE(QFile::exists(written));

  // Cancelled: nothing is read, nothing changes.
  OnPage(CenterPage);
  const Bands centerBefore = BandsHeld(link.Params(), ChannelCenter);
  nextFile.clear();
  window.ImportEqFile();
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(BandsHeld(link.Params(), ChannelCenter), centerBefore);

  nextFile = written;
  window.ImportEqFile();
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[1].kind, FileDialogKind::Open);
  EXPECT_EQ(choices[1].title, "导入EQ");
  EXPECT_EQ(QDir(choices[1].start), QDir(folder.path())) << choices[1].start.toStdString();
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(FieldsInUse(BandsHeld(link.Params(), ChannelCenter)),
            FieldsInUse(BandsHeld(link.Params(), ChannelMain)));
  EXPECT_TRUE(messages.empty()) << MessageTexts().join(' ').toStdString();
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// Pasted while the reload after a mode recall runs: the reload brings the
// recalled mode's rows, and then every field of the pasted bands is put back
// over them and sent, so the operator's curve is what the device, the
// tables and the screen end with.
TEST_F(EqExchangeTest, APasteDuringTheReloadAfterAModeRecallSurvivesIt) {
  OnPage(MainPage);
  Connected();
  peer.paceTimer().start();
  const ChannelBlockTable recalled = link.Params().ChannelBlock;
  const Bands before = BandsHeld(link.Params(), ChannelMain);
  const Bands expected = Fitted(RoomCurve, ChannelMain, before);
  const std::uint8_t ack[2] = {0xFE, 0xBB};

  link.WriteParam(AddrCurrentMode, 2);
  port.Deliver(ack);  // the recall is acknowledged: the reload starts
  ASSERT_TRUE(peer.transferTimer().isActive());
  Paste(QString::fromUtf8(RoomCurve));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(BandsHeld(link.Params(), ChannelMain), expected);

  AnswerTheReload(recalled);
  ASSERT_TRUE(link.IsConnected());
  EXPECT_EQ(BandsHeld(link.Params(), ChannelMain), expected);
  // Every band the paste changed goes to the device as pasted.
  const std::set<Bytes> sent = SentBandFrames();
  int changed = 0;
  for (std::size_t b = 0; b < expected.size(); ++b) {
    if (expected[b] == before[b]) continue;
    ++changed;
    EXPECT_EQ(sent.count(BandFrame(ChannelMain, static_cast<int>(b), expected[b])), 1u)
        << "band " << b + 1;
  }
  EXPECT_GT(changed, 0);
  const auto* gain = qobject_cast<QLineEdit*>(
      window.Bindings().Main(MakeAddress(ChannelMain, EqFieldIndex(ChannelMain, 0, EqFieldGain))));
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->text().toStdString(), GainText(expected[0][EqFieldGain]));
}

// "EQ重置" goes the same way as a paste while a reload runs: every field of
// every band is kept for after it, not only the one whose write sends the band.
TEST_F(EqExchangeTest, AnEqResetDuringTheReloadAfterAModeRecallSurvivesIt) {
  OnPage(MainPage);
  Connected();
  Paste(QString::fromUtf8(RoomCurve));
  const Bands pasted = BandsHeld(link.Params(), ChannelMain);
  ASSERT_NE(pasted, ResetBands(ChannelMain));
  SentBandFrames();  // the paste has reached the device
  port.ClearWrites();
  peer.paceTimer().start();
  const ChannelBlockTable recalled = link.Params().ChannelBlock;
  const std::uint8_t ack[2] = {0xFE, 0xBB};

  link.WriteParam(AddrCurrentMode, 2);
  port.Deliver(ack);
  ASSERT_TRUE(peer.transferTimer().isActive());
  window.EqResetBtnClick();
  AnswerTheReload(recalled);
  ASSERT_TRUE(link.IsConnected());
  const Bands reset = ResetBands(ChannelMain);
  EXPECT_EQ(BandsHeld(link.Params(), ChannelMain), reset);
  const std::set<Bytes> sent = SentBandFrames();
  for (std::size_t b = 0; b < reset.size(); ++b) {
    if (reset[b] == pasted[b]) continue;
    EXPECT_EQ(sent.count(BandFrame(ChannelMain, static_cast<int>(b), reset[b])), 1u)
        << "band " << b + 1;
  }
}

}  // namespace
}  // namespace aec::test

namespace aec::test {
namespace {

// A measurement program's header lines are counted in the report; the lines
// that change what is applied are the ones listed.
TEST_F(EqExchangeTest, TheReportListsWhatIsNotAppliedAndCountsTheHeaderLines) {
  OnPage(MainPage);
  answerYes = false;
  Paste(
      QStringLiteral("Filter Settings file\n"
                     "Room EQ V5.30\n"
                     "Dated: 12 Dec 2026\n"
                     "Equaliser: Generic\n"
                     "Average 1\n"
                     "Filter 1: ON PK Fc 63.5 Hz Gain -8.2 dB Q 4.10\n"
                     "Filter 2: OFF PK Fc 118 Hz Gain -4.0 dB Q 6.00\n"));
  ASSERT_EQ(questions.size(), 1u);
  const QString& text = questions[0].text;
  EXPECT_TRUE(text.contains("未导入的行：\n  line 7: Filter 2 is OFF\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("已略过5行说明文字\n")) << text.toStdString();
  EXPECT_FALSE(text.contains("Room EQ")) << text.toStdString();
}

}  // namespace
}  // namespace aec::test
