// The window's pictures at the device pixel ratio: twice the pixels at a ratio
// of 2, the same logical size, controls in the same places, and the window's
// own icon. The suite also runs on a screen scaled by 2
// (test-app-pictures-scaled).
#include <gtest/gtest.h>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <cstdlib>
#include <functional>
#include <utility>

#include "EqGraph.h"
#include "MainWindow.h"
#include "Pictures.h"
#include "Widgets.h"

namespace aec {
namespace {

// Mean difference of the colour channels of two images of the same size.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
             std::abs(p.blue() - q.blue()) + std::abs(p.alpha() - q.alpha());
    }
  }
  return sum / (4.0 * a.width() * a.height());
}

TEST(PicturesTest, AtRatioTwoEveryPictureHasTwiceThePixelsAndTheSameLogicalSize) {
  PictureKit kit;
  const std::pair<const char*, std::function<QPixmap()>> pictures[] = {
      {"face", [&] { return kit.ButtonFace(Face::Selected, QSize(84, 24)); }},
      {"radio", [&] { return kit.RadioMark(Radio::On); }},
      {"eq type", [&] { return kit.EqType(1, true); }},
      {"thumb", [&] { return kit.Thumb(ThumbStyle::Parameter, true, true); }},
      {"band marker", [&] { return kit.Marker(7, BandMarkerSize); }},
      {"filter marker", [&] { return kit.Marker(0, FilterMarkerSize); }},
      {"title glyph", [&] { return kit.Title(TitleGlyph::Close, false); }},
      {"title strip", [&] { return kit.TitleStrip(QSize(300, 28)); }},
  };
  for (const auto& [what, draw] : pictures) {
    kit.SetPixelRatio(1);
    const QPixmap one = draw();
    kit.SetPixelRatio(2);
    const QPixmap two = draw();
    EXPECT_EQ(one.devicePixelRatio(), 1.0) << what;
    EXPECT_EQ(two.devicePixelRatio(), 2.0) << what;
    EXPECT_EQ(two.size(), one.size() * 2) << what;
    EXPECT_EQ(two.deviceIndependentSize(), QSizeF(one.size())) << what;
    // Drawn in logical coordinates: shrunk to its logical size it is the
    // picture drawn at ratio 1, give or take its antialiased edges and the
    // hinting of small text...
    QImage fine = two.toImage();
    fine.setDevicePixelRatio(1);
    const QImage shrunk = fine.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(MeanDifference(shrunk, one.toImage()), 20) << what;
    // ...but drawn afresh, not blown up from it.
    EXPECT_NE(fine, one.toImage().scaled(two.size())) << what;
    // Each ratio keeps its own shared copy.
    kit.SetPixelRatio(1);
    EXPECT_EQ(draw().cacheKey(), one.cacheKey()) << what;
  }
}

// The device pixels where a track bar shows the bright middle of its thumb.
QRect ThumbBox(TrackBar& bar) {
  const QImage shown = bar.grab().toImage();
  QRect box;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (qGray(shown.pixel(x, y)) > 120) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST(PicturesTest, ControlsPlaceFinePicturesByTheirLogicalSize) {
  PictureKit kit;
  for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
    const bool vertical = orientation == Qt::Vertical;
    QRect boxes[2];
    for (int ratio : {1, 2}) {
      kit.SetPixelRatio(ratio);
      TrackBar bar(orientation);
      QPalette black = bar.palette();
      black.setColor(QPalette::Window, Qt::black);
      bar.setPalette(black);
      bar.setAutoFillBackground(true);
      bar.setGeometry(vertical ? QRect(0, 0, 20, 80) : QRect(0, 0, 80, 20));
      bar.setRange(0, 10);
      bar.setValue(vertical ? 3 : 7);
      bar.SetThumbs(kit.Thumb(ThumbStyle::Plain, vertical, true),
                    kit.Thumb(ThumbStyle::Plain, vertical, false));
      boxes[ratio - 1] = ThumbBox(bar);
    }
    ASSERT_FALSE(boxes[0].isEmpty()) << vertical;
    // The same place and size, to the pixel the 1x thumb's resampling blurs.
    EXPECT_NEAR(boxes[1].left(), boxes[0].left(), 1) << vertical;
    EXPECT_NEAR(boxes[1].right(), boxes[0].right(), 1) << vertical;
    EXPECT_NEAR(boxes[1].top(), boxes[0].top(), 1) << vertical;
    EXPECT_NEAR(boxes[1].bottom(), boxes[0].bottom(), 1) << vertical;
  }

  kit.SetPixelRatio(2);
  PictureButton button;
  button.SetPicture(PictureButton::LookUp, kit.ButtonFace(Face::Up, QSize(84, 24)));
  EXPECT_EQ(button.sizeHint(), QSize(84, 24));
}

// In the window, every picture is drawn at the screen's ratio and fills its
// control exactly, and the controls keep their design geometry.
TEST(PicturesTest, WindowPicturesFollowTheScreen) {
  MainWindow window;
  const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
  ASSERT_EQ(qApp->devicePixelRatio(), ratio);

  auto* tab = window.findChild<PictureButton*>(QStringLiteral("FormTabBtn1"));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->geometry(), QRect(4, 1, 84, 24));
  EXPECT_EQ(tab->sizeHint(), tab->size());
  auto* radio = window.findChild<PictureButton*>(QStringLiteral("SysInput"));
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->size(), PictureKit::RadioSize);
  for (PictureButton* button : {tab, radio}) {
    for (auto look : {PictureButton::LookUp, PictureButton::LookDown}) {
      const QPixmap& picture = button->Picture(look);
      EXPECT_EQ(picture.devicePixelRatio(), ratio) << button->objectName().toStdString();
      EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(button->size()))
          << button->objectName().toStdString();
    }
  }

  for (const char* name : {"EP1", "EP10", "HPF", "Image2", "MusPEQBtn1"}) {
    auto* box = window.findChild<PictureBox*>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->Picture().devicePixelRatio(), ratio) << name;
    EXPECT_EQ(box->Picture().deviceIndependentSize(), QSizeF(box->size())) << name;
  }
  EXPECT_EQ(window.findChild<PictureBox*>(QStringLiteral("EP1"))->size(),
            QSize(BandMarkerSize, BandMarkerSize));
  EXPECT_EQ(window.findChild<PictureBox*>(QStringLiteral("HPF"))->size(),
            QSize(FilterMarkerSize, FilterMarkerSize));

  auto* bar = window.findChild<TrackBar*>(QStringLiteral("SysMusNormalVolBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Thumb().devicePixelRatio(), ratio);
  EXPECT_EQ(bar->Thumb().deviceIndependentSize(), QSizeF(10, 18));
}

TEST(PicturesTest, WindowHasItsOwnIconInSeveralSizes) {
  MainWindow window;
  const QIcon icon = window.windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }
  const QImage picture = icon.pixmap(QSize(64, 64), 1.0).toImage();
  ASSERT_EQ(picture.size(), QSize(64, 64));
  EXPECT_EQ(picture, PictureKit::AppIcon(64).toImage());
  // The rack face's blue border, its dark face, a band marker and the curve,
  // where the packaged SVG icon has them.
  auto near = [&](QPoint at, QColor expected) {
    const QColor c = picture.pixelColor(at);
    return std::abs(c.red() - expected.red()) + std::abs(c.green() - expected.green()) +
               std::abs(c.blue() - expected.blue()) <
           40;
  };
  EXPECT_TRUE(near({2, 32}, QColor(0x52, 0xab, 0xe1)));
  EXPECT_TRUE(near({14, 50}, QColor(0x1b, 0x24, 0x30)));
  EXPECT_TRUE(near({46, 46}, QColor(0xff, 0x66, 0x00)));
  EXPECT_TRUE(near({8, 35}, QColor(0x00, 0xcc, 0xff)));
  EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);  // rounded corners
}

}  // namespace
}  // namespace aec
