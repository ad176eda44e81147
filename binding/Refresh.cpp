// RefreshControl: how picture controls show a state, and the band highlight.
#include <QLabel>
#include <QStackedWidget>

#include "Binding.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {

namespace {

const QColor SelectedTabCaption{255, 255, 255};
const QColor TabCaption{0, 0, 0};

int PairIndex(int kind) {
  switch (kind) {
    case RefreshAutoManual:
      return 0;
    case RefreshSingDance:
      return 1;
    case RefreshMicGroup:
      return 2;
    case RefreshLink:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

int Binding::RefreshControl(QWidget* control, int kind) {
  if (!control) return 0;
  if (kind >= 0 && kind < EqGroupCount) return HighlightBand(control, kind);

  if (kind == RefreshTypePicture) {
    auto* picture = qobject_cast<PictureBox*>(control);
    if (!picture) return 0;
    const auto typeSlot = static_cast<ParamAddress>(Tag(picture));
    const int selected = HintNumber(picture);
    for (int i = 0; i < 3; ++i) {
      auto* target = qobject_cast<PictureBox*>(Extra(typeSlot, i));
      const auto& source = i == selected ? typeOnImages_[static_cast<std::size_t>(i)]
                                         : typeOffImages_[static_cast<std::size_t>(i)];
      if (target && source) target->SetPicture(source->Picture());
    }
    return 0;
  }

  auto* button = qobject_cast<PictureButton*>(control);
  if (!button) return 0;

  switch (kind) {
    case RefreshPageTab: {
      const int page = Tag(button);
      if (exampleBtn_) {
        const QPixmap tabUp = exampleBtn_->Picture(PictureButton::LookUp);
        const QPixmap tabDown = exampleBtn_->Picture(PictureButton::LookDown);
        for (int i = 0; i < PageCount; ++i) {
          PictureButton* tab = PageButtons[static_cast<std::size_t>(i)];
          if (!tab) continue;
          tab->SetPicture(PictureButton::LookUp, i == page ? tabDown : tabUp);
          tab->SetPicture(PictureButton::LookDown, tabDown);
          tab->SetCaptionColor(i == page ? SelectedTabCaption : TabCaption);
        }
      }
      if (page < 0 || page >= PageCount) return 0;
      return PageChannel[static_cast<std::size_t>(page)] * 256 + page;
    }
    case RefreshTwoState: {
      if (HintNumber(button) == 1) {
        SetHint(button, QStringLiteral("0"));
        button->SetPicture(PictureButton::LookUp, button->Picture(PictureButton::LookDisabled));
        return 0;
      }
      SetHint(button, QStringLiteral("1"));
      button->SetPicture(PictureButton::LookUp, button->Picture(PictureButton::LookDown));
      return 1;
    }
    case RefreshSign: {
      if (HintNumber(button) == 1) {
        SetHint(button, QStringLiteral("0"));
        button->setText(QStringLiteral("-"));
        return 0;
      }
      button->setText(QStringLiteral("+"));
      SetHint(button, QStringLiteral("1"));
      return 1;
    }
    case RefreshAutoManual:
    case RefreshSingDance:
    case RefreshMicGroup:
    case RefreshLink: {
      const auto& pair = pairs_[static_cast<std::size_t>(PairIndex(kind))];
      // The sing/dance pair keeps its unselected look in the stay-down picture.
      const auto unselected =
          kind == RefreshSingDance ? PictureButton::LookStayDown : PictureButton::LookDisabled;
      const int selected = button == pair[0] ? 0 : 1;
      for (int i = 0; i < 2; ++i) {
        PictureButton* member = pair[static_cast<std::size_t>(i)];
        if (!member) continue;
        member->SetPicture(PictureButton::LookUp,
                           member->Picture(i == selected ? PictureButton::LookDown : unselected));
      }
      return selected;
    }
    case RefreshRadio: {
      const int tag = Tag(button);
      const int count = tag == AddrInputGain ? 3 : tag == 0x0101 ? 4 : 2;
      const QString selected = Hint(button);
      const bool inputPort = sysInputBtn_ && tag == Tag(sysInputBtn_);
      for (int i = 0; i < count; ++i) {
        PictureButton* member = RadioGroupButtons[static_cast<std::size_t>(i)];
        if (!member) continue;
        if (sysInputBtn_) {
          member->SetPicture(PictureButton::LookDown,
                             sysInputBtn_->Picture(PictureButton::LookDown));
        }
        if (selected == QString::number(i)) {
          member->SetPicture(PictureButton::LookUp, member->Picture(PictureButton::LookDown));
          if (!inputPort && exampleBtn_) {
            member->SetPicture(PictureButton::LookDisabled,
                               exampleBtn_->Picture(PictureButton::LookStayDown));
          }
        } else if (exampleBtn_) {
          member->SetPicture(PictureButton::LookUp,
                             exampleBtn_->Picture(PictureButton::LookDisabled));
          member->SetPicture(PictureButton::LookDisabled,
                             exampleBtn_->Picture(PictureButton::LookHot));
        }
      }
      return HintNumber(button);
    }
    default:
      return 0;
  }
}

int Binding::HighlightBand(QWidget* control, int group) {
  if (DisplayRefreshing) return 0;
  auto* edit = qobject_cast<EditBox*>(control);
  if (!edit) return 0;
  const int band = EqSlotOfAddress(static_cast<ParamAddress>(Tag(edit))) >> 8;
  const auto g = static_cast<std::size_t>(group);
  SelectedBand[g] = band;

  if (HighlightedEdit != ActiveEdit) {
    const QColor labelColor = QColor::fromRgb(BandLabelHighlightRgb);
    for (int i = 0; i < EqStrips[g].bands; ++i) {
      QLabel* label = EqPointLabels[g][static_cast<std::size_t>(i)];
      if (!label) continue;
      QPalette colors = label->palette();
      colors.setColor(QPalette::Window, labelColor);
      label->setPalette(colors);
      label->setAutoFillBackground(i == band);
    }
    if (ActiveEdit) {
      if (auto* box = qobject_cast<EditBox*>(Main(static_cast<ParamAddress>(Tag(ActiveEdit))))) {
        box->SetFrameColor(QColor::fromRgb(EditHighlightRgb));
      }
    }
    if (HighlightedEdit) {
      if (auto* box =
              qobject_cast<EditBox*>(Main(static_cast<ParamAddress>(Tag(HighlightedEdit))))) {
        box->SetFrameColor(EditFrameGrey);
      }
    }
    HighlightedEdit = ActiveEdit;
  }

  // Keep the band inside the ten columns the microphone strip shows.
  if (group == MicPage && pages_ && pages_->currentIndex() == MicPage && micPanScrollBar_) {
    int position = micPanScrollBar_->value();
    if (band > position + 9) {
      position = band - 9;
    } else if (band < position) {
      position = band;
    }
    micPanScrollBar_->setValue(position);
  }
  return band;
}

}  // namespace aec
