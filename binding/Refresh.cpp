// RefreshControl: how picture controls show a state; HighlightBand: the band
// highlight of an EQ group.
#include <QLabel>
#include <QStackedWidget>

#include "Binding.h"
#include "Stamp.h"
#include "Widgets.h"

namespace aec {

namespace {

// Caption colours of the page tabs: the tab of the page being shown is written in white, every
// other tab in black.
const QColor SelectedTabCaption{255, 255, 255};
const QColor TabCaption{0, 0, 0};

// Picks the row of pairs_ that belongs to a two-button choice; Link and any other kind fall to row
// 3, so only the four pair kinds may call it.
std::size_t PairIndex(RefreshKind kind) {
  switch (kind) {
    case RefreshKind::AutoManual:
      return 0;
    case RefreshKind::SingDance:
      return 1;
    case RefreshKind::MicGroup:
      return 2;
    default:
      return 3;
  }
}

// How many buttons of RadioGroupButtons the radio refresh treats.
int RadioGroupSize(int address) {
  // The radio refresh walks only the first this many entries of RadioGroupButtons: three for the
  // input gain choice, four for the microphone feedback choice, two for any other address.
  if (address == AddrInputGain) return 3;
  if (address == AddrMicFeedback) return 4;
  return 2;
}

}  // namespace

// Returns the state the control now shows: the new on/off (1 or 0) for two-state and sign buttons,
// the member index for pairs and radios, the page's selector for a tab, and 0 for a null control,
// a control of the wrong class or a type picture.
int Binding::RefreshControl(QWidget* control, RefreshKind kind) {
  if (!control) return 0;

  if (kind == RefreshKind::TypePicture) {
    auto* picture = qobject_cast<PictureBox*>(control);
    if (!picture) return 0;
    const auto typeSlot = static_cast<ParamAddress>(Tag(picture));
    const int selected = PictureType(picture);
    // The three type pictures are stored as extras 0 to 2 of the type slot; the one at the
    // selected index gets its "on" image and the others their "off" image. For example, selected 1
    // gives Extra(slot, 1) its on image and extras 0 and 2 their off images. A missing picture or
    // image leaves that picture unchanged.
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
    case RefreshKind::PageTab: {
      // The tag is the page number. Every tab gets the pressed picture as its down look, and the
      // shown page's tab gets it as its up look as well, so it stays pressed. Tabs are restyled
      // even for a page out of range, which then returns 0.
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
      return PageSelectorOf(page);
    }
    case RefreshKind::TwoState: {
      // Toggles the stored state rather than setting it. Going off takes the disabled picture as
      // the up look; going on takes the down picture. The return value is the new state.
      if (ButtonOn(button)) {
        SetButtonOn(button, false);
        button->SetPicture(PictureButton::LookUp, button->Picture(PictureButton::LookDisabled));
        return 0;
      }
      SetButtonOn(button, true);
      button->SetPicture(PictureButton::LookUp, button->Picture(PictureButton::LookDown));
      return 1;
    }
    case RefreshKind::Sign: {
      // The same toggle, shown as a caption: "+" when on (returns 1) and "-" when off (returns 0).
      if (ButtonOn(button)) {
        SetButtonOn(button, false);
        button->setText(QStringLiteral("-"));
        return 0;
      }
      button->setText(QStringLiteral("+"));
      SetButtonOn(button, true);
      return 1;
    }
    case RefreshKind::AutoManual:
    case RefreshKind::SingDance:
    case RefreshKind::MicGroup:
    case RefreshKind::Link: {
      const auto& pair = pairs_[PairIndex(kind)];
      // The sing/dance pair keeps its unselected look in the stay-down picture.
      const auto unselected = kind == RefreshKind::SingDance ? PictureButton::LookStayDown
                                                             : PictureButton::LookDisabled;
      // The button counts as index 0 only if it is the pair's first member; any other button
      // counts as 1. The chosen member's up look becomes its own down picture, and the other
      // member's up look becomes the unselected look.
      const int selected = button == pair[0] ? 0 : 1;
      for (int i = 0; i < 2; ++i) {
        PictureButton* member = pair[static_cast<std::size_t>(i)];
        if (!member) continue;
        member->SetPicture(PictureButton::LookUp,
                           member->Picture(i == selected ? PictureButton::LookDown : unselected));
      }
      return selected;
    }
    case RefreshKind::Radio: {
      // The tag is the group's address, which sets how many members are restyled. Each member
      // takes the input button's down picture. The chosen member's up look is its own down
      // picture, and outside the input port group it also gets a stay-down disabled look. The
      // others take the example button's disabled and hot pictures. The button's radio index is
      // returned.
      const int tag = Tag(button);
      const int count = RadioGroupSize(tag);
      const int selected = RadioIndex(button);
      const bool inputPort = sysInputBtn_ && tag == Tag(sysInputBtn_);
      for (int i = 0; i < count; ++i) {
        PictureButton* member = RadioGroupButtons[static_cast<std::size_t>(i)];
        if (!member) continue;
        if (sysInputBtn_) {
          member->SetPicture(PictureButton::LookDown,
                             sysInputBtn_->Picture(PictureButton::LookDown));
        }
        if (selected == i) {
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
      return selected;
    }
    // Type pictures are handled before the cast to PictureButton, so this case is never reached.
    case RefreshKind::TypePicture:
      break;
  }
  return 0;
}

// Records and returns the band the box belongs to, taken from the high byte of the box's EQ slot
// number. While the display refreshes, for a group out of range or for a control that is not an
// edit box, nothing changes and 0 is returned.
int Binding::HighlightBand(QWidget* control, int group) {
  if (DisplayRefreshing || group < 0 || group >= EqGroupCount) return 0;
  auto* edit = qobject_cast<EditBox*>(control);
  if (!edit) return 0;
  const int band = EqSlotOfAddress(static_cast<ParamAddress>(Tag(edit))) >> 8;
  const auto g = static_cast<std::size_t>(group);
  SelectedBand[g] = band;

  // Labels and frames are redone only when the active box differs from the one highlighted last.
  // Every label gets the highlight colour, but only the band's own label fills its background, so
  // only that label shows it.
  if (HighlightedEdit != ActiveEdit) {
    const QColor labelColor = QColor::fromRgb(BandLabelHighlightRgb);
    for (int i = 0; i < GroupBandCount(group); ++i) {
      QLabel* label = EqPointLabels[g][static_cast<std::size_t>(i)];
      if (!label) continue;
      QPalette colors = label->palette();
      colors.setColor(QPalette::Window, labelColor);
      label->setPalette(colors);
      label->setAutoFillBackground(i == band);
    }
    // The box framed last goes back to grey: a common panel box names the
    // band box it edits only until the panel moves to another band.
    if (framedEdit_) framedEdit_->SetFrameColor(EditFrameGrey);
    // The band box that the active box's tag names is framed. For a panel box this is the band box
    // it edits, so the frame follows the panel.
    framedEdit_ = nullptr;
    if (ActiveEdit) {
      if (auto* box = qobject_cast<EditBox*>(Main(static_cast<ParamAddress>(Tag(ActiveEdit))))) {
        box->SetFrameColor(QColor::fromRgb(EditHighlightRgb));
        framedEdit_ = box;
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
