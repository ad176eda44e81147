// MainWindow: construction of the window's regions, the link adapter and what
// the link object asks of the window.
#include "MainWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>

#include "Access.h"
#include "DeviceLink.h"
#include "EditHistory.h"
#include "Stamp.h"
#include "StatusDialog.h"
#include "WindowParamLink.h"

namespace aec {

namespace {

// Window background, also used as the text colour on the demo plate.
const QColor WindowBlue{0, 51, 153};

// One entry per page: tab button name, tab caption, sheet object name and sheet title.
struct PageSpec {
  const char* button;
  const char* caption;
  const char* sheet;
  const char* sheetCaption;
};

// Indexed by page number. The tab built from entry p calls ShowPage(p), and sheet p becomes stack
// index p.
constexpr PageSpec Pages[PageCount] = {
    {"FormTabBtn1", "音乐", "AdvTabSheet1_mus", "音乐"},
    {"FormTabBtn2", "麦克风", "AdvTabSheet2_mic", "话筒"},
    {"FormTabBtn3", "效果", "AdvTabSheet3_Eff", "效果"},
    {"FormTabBtn4", "主输出", "AdvTabSheet4_Main", "主输出"},
    {"FormTabBtn5", "中置输出", "AdvTabSheet5_Center", "中置"},
    {"FormTabBtn6", "超低音输出", "AdvTabSheet6_Sub", "超低音"},
    {"FormTabBtn7", "后置输出", "AdvTabSheet7_sur", "后置"},
    {"FormTabBtn8", "系统", "AdvTabSheet8_Sys", "系统"},
};

constexpr int TitleHeight = 28;
constexpr int PageStripTop = 28;
constexpr int PageStripHeight = 26;
// 28 + 26 = 54: the page area starts right under the page strip.
constexpr int PageAreaTop = PageStripTop + PageStripHeight;
// The page area runs to the bottom of the window. The graph panel is built after it, so it covers
// every page from y = 295 down.
constexpr int GraphPanelTop = 295;
constexpr int BottomBarHeight = 30;
// Width of the current-band panel at the right of the graph panel. The graph's inner panel leaves
// this width plus 12 free.
constexpr int CurrentBandWidth = 262;
// The graph's inner panel inside the graph panel at the design size.
constexpr QRect GraphInnerDesign{
    40, 13, MainWindow::ClientWidth - 40 - CurrentBandWidth - 12,
    MainWindow::ClientHeight - GraphPanelTop - 13 - BottomBarHeight - 24};

// "演示" on an amber plate after the title's text, hidden until the link is
// connected to the simulated processor of --demo.
void MakeDemoLabel(QWidget* root, const QLabel& title) {
  auto* demo = new QLabel(QStringLiteral("演示"), root);
  demo->setObjectName(QStringLiteral("DemoLabel"));
  demo->setAlignment(Qt::AlignCenter);
  QFont bold = root->font();
  bold.setPixelSize(13);
  bold.setBold(true);
  demo->setFont(bold);
  QPalette plate = demo->palette();
  plate.setColor(QPalette::Window, QColor(255, 190, 0));
  plate.setColor(QPalette::WindowText, WindowBlue);
  demo->setPalette(plate);
  demo->setAutoFillBackground(true);
  // Text size plus 12 pixels of width and 4 of height as padding on the plate.
  const QSize size = demo->fontMetrics().size(Qt::TextSingleLine, demo->text()) + QSize(12, 4);
  // Starts 12 pixels after the end of the title's text, measured in the title's own font.
  const int after = title.x() + title.fontMetrics().horizontalAdvance(title.text()) + 12;
  // Centred vertically in the 28-pixel title strip: (28 - height) / 2.
  demo->setGeometry(QRect(QPoint(after, (TitleHeight - size.height()) / 2), size));
  // ShowDemoLabel alone decides when it appears.
  demo->hide();
}

}  // namespace

// binding_ takes *link_, so it depends on link_ being declared, and therefore constructed, before
// it in the class.
MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      link_(std::make_unique<WindowParamLink>()),
      binding_(std::make_unique<Binding>(*link_)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Audio Effect Controller 1.1.1"));
  setWindowIcon(PictureKit::AppIcons());
  // The design size. PlaceGraphPanel measures any growth of the window against ClientWidth and
  // ClientHeight.
  resize(ClientWidth, ClientHeight);

  QPalette colors = palette();
  colors.setColor(QPalette::Window, WindowBlue);
  colors.setColor(QPalette::WindowText, QColor(255, 255, 255));
  colors.setColor(QPalette::Base, QColor(255, 255, 255));
  colors.setColor(QPalette::Text, QColor(0, 0, 0));
  colors.setColor(QPalette::Button, QColor(226, 232, 244));
  colors.setColor(QPalette::ButtonText, QColor(0, 0, 0));
  // Disabled roles get greyer colours, so locked controls (automatic mode, access level) look
  // locked.
  colors.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 165, 200));
  colors.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 120));
  colors.setColor(QPalette::Disabled, QPalette::Base, QColor(200, 205, 215));
  colors.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 120));
  setPalette(colors);
  setAutoFillBackground(true);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  setFont(font);

  // The page area is built before the graph panel, so the panel lies over the pages. The hidden
  // controls come last, once every visible control exists.
  BuildTitleStrip(this);
  BuildPageStrip(this);
  BuildPageArea(this);
  BuildGraphPanel(this);
  BuildCurrentBandPanel(this);
  BuildHiddenControls(this);
  BuildEqExchangeMenu();
  SetUpEditHistory();
  ConnectFrameButtons();

  // Made here but not started; the header leaves starting it to start-up. Each tick is meant for
  // OnGraphPumpTick.
  graphPumpTimer = new QTimer(this);
  graphPumpTimer->setObjectName(QStringLiteral("graphPumpTimer"));
  graphPumpTimer->setInterval(15);

  // Default answerer: a modal box with one OK button. SetMessageAnswerer replaces it.
  answerer_ = [this](const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, this);
    box.exec();
  };
  // Yes/No or OK/Cancel depending on the pair asked for. Only Yes or OK gives true; any other
  // result, such as No or Cancel, gives false.
  questioner_ = [this](const QString& title, const QString& text, QuestionButtons buttons) {
    const bool yesNo = buttons == QuestionButtons::YesNo;
    QMessageBox box(
        QMessageBox::Question, title, text,
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok | QMessageBox::Cancel, this);
    const int answer = box.exec();
    return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
  };
  // Default program directory; SetProgramDirectory replaces it before start-up.
  programDirectory_ = QCoreApplication::applicationDirPath();
}

MainWindow::~MainWindow() {
  // The history goes before the window's children and its link: nothing may
  // reach it any more.
  link_->ObserveWrites(nullptr);
  // The event filter is deleted explicitly here; deleting a null pointer does nothing.
  delete actionBoundaries_;
}

void MainWindow::AttachLink(DeviceLink* link) {
  link_->Attach(link);
}

ParamStore& MainWindow::Params() {
  return link_->Params();
}

void MainWindow::BuildTitleStrip(QWidget* root) {
  auto* strip = new PictureBox(root);
  strip->setObjectName(QStringLiteral("Image2"));
  strip->setGeometry(0, 0, ClientWidth, TitleHeight);
  // The strip's picture is made for the strip's exact size, 1131 by 28.
  strip->SetPicture(kit_.TitleStrip(strip->size()));

  QLabel* title = make_.Label(root, QStringLiteral("Audio Effect Controller 1.1.1"),
                              QRect(10, 0, 400, TitleHeight));
  title->setObjectName(QStringLiteral("Label77"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(15);
  title->setFont(arial);

  MakeDemoLabel(root, *title);

  const struct {
    const char* name;
    TitleGlyph glyph;
  } buttons[3] = {{"RzBmpButton2", TitleGlyph::Minimise},
                  {"RzBmpButton1", TitleGlyph::Maximise},
                  {"RzBmpButton3", TitleGlyph::Close}};
  // 1131 - 90 - 2 = 1039. The three buttons stand at x 1039, 1069 and 1099, each 26 wide, so the
  // last ends at 1125.
  int x = ClientWidth - 3 * 30 - 2;
  for (const auto& b : buttons) {
    auto* button = new PictureButton(root);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setGeometry(x, 4, 26, 20);
    button->SetPicture(PictureButton::LookUp, kit_.Title(b.glyph, false));
    button->SetPicture(PictureButton::LookDown, kit_.Title(b.glyph, true));
    // The hot look reuses the pressed picture.
    button->SetPicture(PictureButton::LookHot, kit_.Title(b.glyph, true));
    button->SetHotTracking(true);
    x += 30;
  }
}

void MainWindow::BuildPageStrip(QWidget* root) {
  auto* strip = new QWidget(root);
  strip->setObjectName(QStringLiteral("RzGroupBox1"));
  strip->setGeometry(0, PageStripTop, ClientWidth, PageStripHeight);
  for (int page = 0; page < PageCount; ++page) {
    PictureButton* tab =
        make_.Tab(strip, QString::fromLatin1(Pages[page].button),
                  QString::fromUtf8(Pages[page].caption), QRect(4 + 86 * page, 1, 84, 24));
    // The tag carries the page index, as for every tab.
    SetTag(tab, page);
    // The page is captured by value, so each tab shows its own page.
    connect(tab, &QAbstractButton::clicked, this, [this, page] { ShowPage(page); });
  }

  auto* volumes = new QWidget(strip);
  volumes->setObjectName(QStringLiteral("MUSBarBox"));
  // 1131 - 700 = 431 wide. The three groups start at 4, 147 and 290, and each is 138 wide, so the
  // last ends at 428.
  volumes->setGeometry(700, 0, ClientWidth - 700, PageStripHeight);
  const struct {
    const char* caption;
    const char* name;
    ParamAddress address;
  } groups[3] = {{"音乐", "SysMusNormalVol", AddrMusicVolume},
                 {"话筒", "SysMicNormalVol", AddrMicVolume},
                 {"效果", "SysEffNormalVol", AddrEffectVolume}};
  for (int i = 0; i < 3; ++i) {
    const int x = 4 + 143 * i;
    const QString base = QString::fromLatin1(groups[i].name);
    make_.Label(volumes, QString::fromUtf8(groups[i].caption), QRect(x, 3, 28, 20),
                Qt::AlignRight | Qt::AlignVCenter);
    TrackBar* bar = make_.Bar(volumes, base + "Bar", Qt::Horizontal, 84, 10,
                              QRect(x + 32, 3, 70, 20), ThumbStyle::System);
    // Bar and pane are registered under the same address, as Main and Display of one slot, so both
    // show the same volume.
    SetVolumeRole(bar, VolumeRole::Normal);
    binding_->Register(bar, groups[i].address, SlotMember::Main);
    binding_->Register(make_.Pane(volumes, base + "Pane", QStringLiteral("10"), ControlRole::None,
                                  QRect(x + 106, 3, 32, 20)),
                       groups[i].address, SlotMember::Display);
  }
}

void MainWindow::BuildPageArea(QWidget* root) {
  auto* area = new QWidget(root);
  area->setObjectName(QStringLiteral("RzGroupBox2"));
  area->setGeometry(0, PageAreaTop, ClientWidth, ClientHeight - PageAreaTop);
  // The sheets are added in Pages order, so a stack index equals the page number ShowPage
  // receives.
  pages_ = new QStackedWidget(area);
  pages_->setObjectName(QStringLiteral("FormPageItem"));
  pages_->setGeometry(0, 0, area->width(), area->height());
  for (int page = 0; page < PageCount; ++page) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(Pages[page].sheet));
    sheet->setWindowTitle(QString::fromUtf8(Pages[page].sheetCaption));
    pages_->addWidget(sheet);
  }
  // A ninth sheet that is never shown.
  auto* spare = new QWidget;
  // Stack index 8. ShowPage rejects any page of PageCount or more, so it never becomes current.
  spare->setObjectName(QStringLiteral("AdvTabSheet1"));
  pages_->addWidget(spare);

  BuildMusicPage(pages_->widget(0));
  BuildMicPage(pages_->widget(1));
  BuildEffectsPage(pages_->widget(2));
  // Pages 3 to 6 are the four output pages, built with output index 0 to 3.
  for (int output = 0; output < 4; ++output) BuildOutputPage(pages_->widget(3 + output), output);
  BuildSystemPage(pages_->widget(SystemPage));
}

void MainWindow::BuildGraphPanel(QWidget* root) {
  auto* panel = new QWidget(root);
  panel->setObjectName(QStringLiteral("AdvPanel1"));
  // From y 295 to the bottom: 659 - 295 = 364 high at the design size.
  panel->setGeometry(0, GraphPanelTop, ClientWidth, ClientHeight - GraphPanelTop);
  panel->setAutoFillBackground(true);
  QPalette dark = panel->palette();
  dark.setColor(QPalette::Window, QColor(0, 24, 72));
  panel->setPalette(dark);

  auto* inner = new QWidget(panel);
  inner->setObjectName(QStringLiteral("AdvPanel2"));
  inner->setGeometry(GraphInnerDesign);
  // The factory makes each marker handle. Markers below HighPassMarker get picture number marker +
  // 1 (marker 0 gets 1); the others get HighPassMarker - marker, so HighPassMarker itself gets 0.
  // The tag keeps the marker index.
  graph_ = new EqGraphView(panel, inner, [this](QWidget* parent, int marker, int size) {
    auto* handle = new PictureBox(parent);
    handle->SetPicture(
        kit_.Marker(marker < HighPassMarker ? marker + 1 : HighPassMarker - marker, size));
    SetTag(handle, marker);
    return handle;
  });
  // Over the markers as well: they show the graph's tip.
  graph_->setToolTip(
      QStringLiteral("左键拖动标记：调节频率和增益\n"
                     "右键按住标记左右移动：调节Q值（上下移动无效）"));

  // Bottom bar.
  auto* bar = new QWidget(panel);
  bar->setObjectName(QStringLiteral("RzGroupBox3"));
  // Pinned to the panel's bottom edge: 364 - 30 = 334 at the design size.
  bar->setGeometry(0, panel->height() - BottomBarHeight, ClientWidth, BottomBarHeight);
  bar->setAutoFillBackground(true);
  QPalette barColors = bar->palette();
  barColors.setColor(QPalette::Window, QColor(0, 40, 120));
  bar->setPalette(barColors);
  make_.Pair(bar, QStringLiteral("LinkBtn"), QStringLiteral("联机"), QRect(8, 3, 76, 24));
  make_.Pair(bar, QStringLiteral("UnLinkBtn"), QStringLiteral("断开"), QRect(90, 3, 76, 24));
  make_.Command(bar, QStringLiteral("EQResetBtn"), QStringLiteral("EQ重置"), QRect(190, 3, 76, 24));
  binding_->Bind(make_.Toggle(bar, QStringLiteral("MusEQAllpassBtn"), QStringLiteral("EQ pass"),
                              QRect(272, 3, 76, 24)),
                 AddrMusicEqPass);
  auto* modes = new QWidget(bar);
  modes->setObjectName(QStringLiteral("SingleDiscoGrop"));
  // Right-aligned in the bar. PlaceGraphPanel moves it to width() - 350 when the window is
  // resized.
  modes->setGeometry(ClientWidth - 350, 0, 350, BottomBarHeight);
  // Automatic and dance are the Main of their selector, manual and sing its
  // Display.
  const struct {
    const char* name;
    const char* caption;
    ParamAddress address;
    SlotMember member;
  } modeButtons[4] = {{"ManulModeBtn", "手动", AddrAutoManual, SlotMember::Display},
                      {"AutoModeBtn", "自动", AddrAutoManual, SlotMember::Main},
                      {"SingModeBtn", "唱歌", AddrSingDance, SlotMember::Display},
                      {"DiscoModeBtn", "舞蹈", AddrSingDance, SlotMember::Main}};
  for (int i = 0; i < 4; ++i) {
    // x = 6 + 84i, plus 8 for the second selector: 6, 90, 182 and 266. The extra gap separates the
    // two pairs.
    binding_->Register(make_.Pair(modes, QString::fromLatin1(modeButtons[i].name),
                                  QString::fromUtf8(modeButtons[i].caption),
                                  QRect(6 + i * 84 + (i >= 2 ? 8 : 0), 3, 76, 24)),
                       modeButtons[i].address, modeButtons[i].member);
  }
}

void MainWindow::BuildCurrentBandPanel(QWidget* root) {
  // It lies over the right end of the graph panel, beside the graph.
  QGroupBox* panel =
      make_.Group(root, QStringLiteral("EQCotrolGrop"), QString(),
                  QRect(ClientWidth - CurrentBandWidth - 4, GraphPanelTop + 4, CurrentBandWidth,
                        ClientHeight - GraphPanelTop - BottomBarHeight - 8));
  QLabel* heading = make_.Label(panel, QStringLiteral("调节当前EQ段：1"), QRect(10, 6, 240, 20));
  heading->setObjectName(QStringLiteral("COMEQlabel"));
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);

  constexpr int barTop = 48;
  constexpr int barHeight = 170;
  make_.Label(panel, QStringLiteral("增益"), QRect(36, 28, 40, 18), Qt::AlignCenter);
  make_.Bar(panel, QStringLiteral("ComEQGainBar"), Qt::Vertical, 180, 0,
            QRect(46, barTop, 22, barHeight));
  // Gain scale: +12 dB at the top to -24 dB at the bottom, every 6 dB.
  for (int i = 0; i <= 6; ++i) {
    const int db = 12 - 6 * i;
    // The scale labels are spread over the bar less 5 pixels at each end. i = 0 gives +12 at y 53
    // and i = 6 gives -24 at y 213, and each label is centred on its y. Zero is written without a
    // plus.
    const int y = barTop + 5 + (barHeight - 10) * i / 6;
    make_.Label(panel, db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db),
                QRect(8, y - 8, 34, 16), Qt::AlignRight | Qt::AlignVCenter);
  }
  make_.Label(panel, QStringLiteral("Q值"), QRect(150, 28, 40, 18), Qt::AlignCenter);
  make_.Bar(panel, QStringLiteral("ComEQQvalueBar"), Qt::Vertical, 100, 10,
            QRect(160, barTop, 22, barHeight));
  make_.Label(panel, QStringLiteral("128.00"), QRect(186, barTop, 60, 16));
  make_.Label(panel, QStringLiteral("0.40"), QRect(186, barTop + barHeight - 16, 60, 16));

  // 48 + 170 + 6 = 224. The frequency row follows at 252.
  const int editTop = barTop + barHeight + 6;
  make_.Edit(panel, QStringLiteral("ComEQGainEdit"), QStringLiteral("-24.0dB"), ControlRole::Gain,
             QRect(20, editTop, 60, 20));
  make_.Spin(panel, QStringLiteral("ComEQGainUpDownBtn"), Qt::Vertical, QRect(81, editTop, 13, 20));
  make_.Edit(panel, QStringLiteral("ComEQQvalueEdit"), QStringLiteral("128.00"), ControlRole::Q,
             QRect(140, editTop, 60, 20));
  make_.Spin(panel, QStringLiteral("ComEQQvalueUpDownBtn"), Qt::Vertical,
             QRect(201, editTop, 13, 20));

  const int freqTop = editTop + 28;
  make_.Label(panel, QStringLiteral("频率"), QRect(10, freqTop, 36, 20));
  make_.Edit(panel, QStringLiteral("ComEQFreEdit"), QStringLiteral("20000.00"),
             ControlRole::Frequency, QRect(50, freqTop, 70, 20));
  make_.Spin(panel, QStringLiteral("ComEQFreUpDownBtn"), Qt::Vertical, QRect(121, freqTop, 13, 20));
  make_.Bar(panel, QStringLiteral("ComEQFreBar"), Qt::Horizontal, 361, 10,
            QRect(10, freqTop + 22, CurrentBandWidth - 20, 20));
  make_.Label(panel, QStringLiteral("19.7Hz"), QRect(10, freqTop + 42, 80, 14));
  make_.Label(panel, QStringLiteral("20600.0Hz"),
              QRect(CurrentBandWidth - 100, freqTop + 42, 90, 14),
              Qt::AlignRight | Qt::AlignVCenter);
  // Lifted above the graph panel it overlaps, which was built before it.
  panel->raise();
}

void MainWindow::BuildHiddenControls(QWidget* root) {
  // Store of the shared looks: page tabs and radio buttons.
  PictureButton* example =
      make_.Tab(root, QStringLiteral("ExampleBtn"), QString(), QRect(0, 0, 84, 24));
  // The hidden example button holds the radio looks, which other controls take from it by name.
  example->SetPicture(PictureButton::LookDisabled, kit_.RadioMark(Radio::Off));
  example->SetPicture(PictureButton::LookStayDown, kit_.RadioMark(Radio::OnInactive));
  example->SetPicture(PictureButton::LookHot, kit_.RadioMark(Radio::OffInactive));
  example->hide();

  const char* typeImages[2][3] = {{"PEQ_OFFImage", "LSQ_OFFImage", "HSQ_OFFImage"},
                                  {"PEQ_ONImage", "LSQ_ONImage", "HSQ_ONImage"}};
  // Row 0 holds the unselected pictures and row 1 the selected ones, for the three EQ types in the
  // same order.
  for (int selected = 0; selected < 2; ++selected) {
    for (int type = 0; type < 3; ++type) {
      auto* picture = new PictureBox(root);
      picture->setObjectName(QString::fromLatin1(typeImages[selected][type]));
      picture->setGeometry(QRect(QPoint(0, 0), PictureKit::EqTypeSize));
      picture->SetPicture(kit_.EqType(type, selected == 1));
      picture->hide();
    }
  }

  for (const char* name : {"Examplexx", "Example"}) {
    auto* edit = new EditBox(root);
    edit->setObjectName(QString::fromLatin1(name));
    edit->hide();
  }
  auto* ports = new QComboBox(root);
  ports->setObjectName(QStringLiteral("ComComboBox1"));
  ports->hide();

  QGroupBox* spare =
      make_.Group(root, QStringLiteral("RzGroupBox10"), QString(), QRect(0, 0, 200, 60));
  make_.Bar(spare, QStringLiteral("MusEQTrackBar1"), Qt::Horizontal, 361, 0, QRect(8, 8, 180, 20));
  make_.Command(spare, QStringLiteral("MusEQBmpBtn1"), QStringLiteral("频率"),
                QRect(8, 32, 60, 22));
  spare->hide();

  QLabel* linkLabel = make_.Label(root, QStringLiteral("设备未连接"), QRect(0, 0, 200, 20));
  linkLabel->setObjectName(QStringLiteral("LinkLabel"));
  linkLabel->hide();
}

void MainWindow::BindControls() {
  // Qt would connect a handler twice on a second call, and every signal would then run it twice.
  if (bound_) return;  // the handlers are connected once
  bound_ = true;
  binding_->BuildControlTable(this);
  // Every bound name must exist: a missing one would leave its parameter
  // without a control and every handler would pass it over.
  Q_ASSERT_X(binding_->MissingControls().isEmpty(), "MainWindow::BindControls",
             qPrintable(binding_->MissingControls().join(QLatin1Char(' '))));
  binding_->ConnectHandlers();
  binding_->ConnectNumericEntry(this);
  // The binding's messages go through the same answerer, and with the same title, as ShowMessage.
  binding_->ShowMessage = [this](const QString& text) {
    if (answerer_) answerer_(QStringLiteral("提示"), text);
  };
  // Phase and mute buttons of the audio channels; "EQ pass" has its own handler.
  for (int channel = 0; channel < ChannelSystem; ++channel) {
    // Controls whose Main is not a PictureButton are passed over. Sign buttons get the phase
    // handler on every audio channel, and two-state buttons get the mute handler everywhere except
    // the music channel.
    for (const SlotControls& slot : binding_->Table()[static_cast<std::size_t>(channel)]) {
      auto* button = qobject_cast<PictureButton*>(slot.Main);
      if (!button) continue;
      if (button->Kind() == ButtonKind::Sign) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { EchoEffPhaseBtnClick(button); });
      } else if (button->Kind() == ButtonKind::TwoState && channel != ChannelMusic) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { MainLmuteBtnClick(button); });
      }
    }
  }
  ConnectSwitches();
  ConnectModesAndPresets();
  ConnectGraphEvents();
  // Created last, after all other handlers. It asks for the attached link when it needs it and
  // reports through ShowMessage.
  access_ = new UserAccess(
      this, [this] { return link_->Attached(); },
      [this](const QString& text) { ShowMessage(text); });
  access_->Connect();
}

void MainWindow::EchoEffPhaseBtnClick(PictureButton* button) {
  // The refresh changes the button and returns its new value. The tag holds the parameter address
  // it is written to.
  const int value = binding_->RefreshControl(button, RefreshKind::Sign);
  link_->WriteParam(static_cast<ParamAddress>(Tag(button)), value);
}

void MainWindow::MainLmuteBtnClick(PictureButton* button) {
  const int value = binding_->RefreshControl(button, RefreshKind::TwoState);
  link_->WriteParam(static_cast<ParamAddress>(Tag(button)), value);
}

int MainWindow::CurrentPage() const {
  // 0 until the page area exists.
  return pages_ ? pages_->currentIndex() : 0;
}

void MainWindow::ShowPage(int page) {
  // Out of range, including the spare sheet, does nothing.
  if (page < 0 || page >= PageCount) return;
  // Typed text goes with the page it was typed on.
  binding_->LeaveActiveEdit();
  // Without a registered tab for the page, the selector value is computed from the page instead.
  if (PictureButton* tab = binding_->PageButtons[static_cast<std::size_t>(page)]) {
    binding_->PageSelector = binding_->RefreshControl(tab, RefreshKind::PageTab);
  } else {
    binding_->PageSelector = PageSelectorOf(page);
  }
  const bool system = page == SystemPage;
  if (!system) {
    const int channel = PageChannel[static_cast<std::size_t>(page)];
    RebindEqPass(channel);
    SetGraphColours(page);
    const int band = binding_->SelectedBand[static_cast<std::size_t>(page)];
    // A full redraw first, then the page's selected band, so that band's readout is the one left
    // on show.
    RedrawEqGraph(FullRedrawBand, channel);
    RedrawEqGraph(band, channel);
    // Numeric entry goes on with the band last highlighted on this page.
    if (band >= 0 && band < CurveSlotCount) {
      const SlotControlRef& ref = graph_->Slots().Slot(band).frequencyControl;
      if (ref.member == SlotControlMember::Main) {
        if (auto* edit = qobject_cast<EditBox*>(binding_->Main(ref.address))) {
          binding_->ActiveEdit = edit;
        }
      }
    }
    // The panel edits the page's own selected band.
    binding_->ShowSelectedBandInPanel();
  }
  if (auto* graph = Child<QWidget>("AdvPanel1")) graph->setVisible(!system);
  if (auto* band = Child<QWidget>("EQCotrolGrop")) band->setVisible(!system);
  if (auto* modes = Child<QWidget>("SingleDiscoGrop")) {
    // Shown on the music page and the four output pages (0 and 3 to 6); hidden on the microphone,
    // effects and system pages.
    modes->setVisible(page == 0 || (page >= 3 && page <= 6));
  }
  // The sheet switches last, once the graph and panels match it.
  pages_->setCurrentIndex(page);
}

void MainWindow::SetGraphColours(int page) {
  const int channel = PageChannel[static_cast<std::size_t>(page)];
  // With microphone group B selected, the curve and readout share the group B colour. Otherwise
  // input channels (below ChannelMain) and outputs get different curve colours.
  if (page == MicPage && Params().MicBSelected == 1) {
    graph_->SetCurveColour(MicGroupBColour);
    graph_->SetReadoutColour(MicGroupBColour);
    return;
  }
  graph_->SetCurveColour(channel < ChannelMain ? CurveColourInputs : CurveColourOutputs);
  graph_->SetReadoutColour(ReadoutColourNormal);
}

void MainWindow::RedrawEqGraph(int band, int channel) {
  // A marker being dragged stays under the pointer.
  graph_->RedrawEqGraph(Params().ParamImage, band, channel, binding_->DisplayRefreshing,
                        drag_.dragging);
}

void MainWindow::PlaceGraphPanel() {
  auto* panel = Child<QWidget>("AdvPanel1");
  auto* inner = Child<QWidget>("AdvPanel2");
  if (!panel || !inner) return;
  // Growth over the design size: a window of 1231 by 709 gives 100 by 50. The panel then becomes
  // 1231 wide and 414 high, and the inner panel grows by the same amounts. Each size is held at 1
  // or more.
  const QSize grow = size() - QSize(ClientWidth, ClientHeight);
  panel->setGeometry(0, GraphPanelTop, std::max(width(), 1),
                     std::max(ClientHeight - GraphPanelTop + grow.height(), 1));
  const QSize innerSize = (GraphInnerDesign.size() + grow).expandedTo(QSize(1, 1));
  inner->setGeometry(QRect(GraphInnerDesign.topLeft(), innerSize));
  if (auto* bar = Child<QWidget>("RzGroupBox3")) {
    bar->setGeometry(0, panel->height() - BottomBarHeight, panel->width(), BottomBarHeight);
  }
  if (auto* modes = Child<QWidget>("SingleDiscoGrop")) modes->move(width() - 350, 0);
  if (auto* band = Child<QWidget>("EQCotrolGrop")) {
    band->move(width() - CurrentBandWidth - 4, GraphPanelTop + 4);
  }
  // Unchanged size: the moves above are enough, with no redraw.
  if (graph_->size() == innerSize) return;
  graph_->setGeometry(QRect(QPoint(0, 0), innerSize));
  // The full redraw, then the selected band, as ShowPage does.
  RedrawEqGraph(FullRedrawBand, binding_->ShownChannel());
  RedrawSelectedBand();
}

void MainWindow::RedrawSelectedBand() {
  const int page = binding_->ShownPage();
  // Pages from EqGroupCount up have no selected band.
  if (page < 0 || page >= EqGroupCount) return;
  RedrawEqGraph(binding_->SelectedBand[static_cast<std::size_t>(page)], binding_->ShownChannel());
}

// --- What the link object asks of the window -------------------------------

void MainWindow::SetDemoPort(const QString& port) {
  demoPort_ = port;
  // The label is re-evaluated at once with the new port.
  ShowDemoLabel();
}

void MainWindow::ShowDemoLabel() {
  auto* label = Child<QLabel>("DemoLabel");
  if (!label) return;
  // The link holds a port from the device's answer until it ends; a new
  // search lets go of the old one first.
  bool onDemo = false;
  // Shown only when a link is attached, the Connect button is held, the port is non-empty and the
  // selected port index is inside the list and names that port. For example, ports {A, B},
  // selection 1 and demo port B show it.
  if (const DeviceLink* link = link_->Attached(); link && linkHeld_ && !demoPort_.isEmpty()) {
    const int at = link->SelectedPort();
    onDemo = at >= 0 && at < link->PortList().size() && link->PortList()[at] == demoPort_;
  }
  label->setVisible(onDemo);
}

void MainWindow::SetLinkStatusText(const QString& text) {
  // The label is rechecked because the status can change alongside the port.
  if (auto* label = Child<QLabel>("LinkLabel")) label->setText(text);
  ShowDemoLabel();
}

void MainWindow::UpdateStatusDialog(const QString& text, int progressPercent) {
  // statusDialog_ is a QPointer, so once the dialog is destroyed these calls do nothing.
  if (statusDialog_) statusDialog_->SetStatus(text, progressPercent);
}

void MainWindow::SetStatusDialogVisible(bool visible) {
  if (!statusDialog_) return;
  if (visible) {
    // The dialog centres itself when it appears; the transfer ticks that show
    // it again leave it where the operator put it.
    statusDialog_->show();
  } else {
    statusDialog_->hide();
  }
}

void MainWindow::ShowMessage(const QString& text) {
  if (answerer_) answerer_(QStringLiteral("提示"), text);
}

void MainWindow::ShowLinkButtons(bool connectSelected) {
  // The button chosen is refreshed with the Link rule, showing which of the pair is selected.
  if (auto* button = Child<PictureButton>(connectSelected ? "LinkBtn" : "UnLinkBtn")) {
    binding_->RefreshControl(button, RefreshKind::Link);
  }
  // The link has ended: the device may change from now on without the window.
  const DeviceLink* link = link_->Attached();
  if (!connectSelected && link && link->IsDeviceAnswered()) ClearEditHistory();
  // Set before ShowDemoLabel, which reads it.
  linkHeld_ = connectSelected;
  ShowDemoLabel();
}

void MainWindow::RebuildModeList() {
  auto* list = Child<QComboBox>("SysModeBox");
  if (!list) return;
  // The selected index is kept across the refill. If the list was empty it is -1, and setting -1
  // leaves nothing selected.
  const int selected = list->currentIndex();
  const ParamStore& store = Params();
  list->clear();
  for (int i = 0; i < ModeCount; ++i) {
    // Entries read "1-" plus the stored name, numbered from 1.
    list->addItem(QStringLiteral("%1-").arg(i + 1) +
                  QString::fromStdString(store.ModeNames[static_cast<std::size_t>(i)]));
  }
  list->setCurrentIndex(std::min(selected, ModeCount - 1));
}

void MainWindow::SetDeviceId(const QString& hexDigits) {
  // Does nothing when no label of that name exists.
  if (auto* pane = Child<QLabel>("DeviceIDLabel")) pane->setText(hexDigits);
}

void MainWindow::AppendLog(const QString& line) {
  // Lines go to the hidden Memo2 box even while it is not shown.
  if (auto* memo = Child<QPlainTextEdit>("Memo2")) memo->appendPlainText(line);
}

}  // namespace aec
