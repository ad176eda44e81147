/*
 * Each method creates one control as a child of `parent`, sets its name, text and geometry, and
 * returns it for the page builder to keep or bind. Every picture button passes through Picture,
 * which sets its kind. The wrapper methods then load its looks from the shared PictureKit, each
 * drawn at the button's own size, so a face matches the rectangle it fills. A role is applied only
 * when one is given.
 */
#include "ControlFactory.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "Stamp.h"

namespace aec {

QLabel* ControlFactory::Label(QWidget* parent, const QString& text, QRect place,
                              Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setAlignment(align);
  return label;
}

QGroupBox* ControlFactory::Group(QWidget* parent, const QString& name, const QString& title,
                                 QRect place) {
  auto* group = new QGroupBox(title, parent);
  // An empty name leaves the group's object name as Qt sets it.
  if (!name.isEmpty()) group->setObjectName(name);
  group->setGeometry(place);
  return group;
}

TrackBar* ControlFactory::Bar(QWidget* parent, const QString& name, Qt::Orientation orientation,
                              int maximum, int position, QRect place, ThumbStyle thumbs) {
  auto* bar = new TrackBar(orientation, parent);
  bar->setObjectName(name);
  bar->setRange(0, maximum);
  bar->setValue(position);
  bar->setGeometry(place);
  const bool vertical = orientation == Qt::Vertical;
  // Both thumb pictures use the same style and orientation and differ only in the last flag, so a
  // vertical bar never gets horizontal thumbs.
  bar->SetThumbs(kit_.Thumb(thumbs, vertical, true), kit_.Thumb(thumbs, vertical, false));
  return bar;
}

ValuePane* ControlFactory::Pane(QWidget* parent, const QString& name, const QString& text,
                                std::optional<ControlRole> role, QRect place) {
  auto* pane = new ValuePane(parent);
  pane->setObjectName(name);
  pane->setText(text);
  pane->setGeometry(place);
  // With std::nullopt, SetRole is never called for the pane.
  if (role) SetRole(pane, *role);
  return pane;
}

EditBox* ControlFactory::Edit(QWidget* parent, const QString& name, const QString& text,
                              std::optional<ControlRole> role, QRect place) {
  auto* edit = new EditBox(parent);
  edit->setObjectName(name);
  edit->setText(text);
  edit->setGeometry(place);
  if (role) SetRole(edit, *role);
  return edit;
}

SpinButtons* ControlFactory::Spin(QWidget* parent, const QString& name, Qt::Orientation orientation,
                                  QRect place) {
  auto* spin = new SpinButtons(orientation, parent);
  spin->setObjectName(name);
  spin->setGeometry(place);
  return spin;
}

QComboBox* ControlFactory::List(QWidget* parent, const QString& name, const QStringList& items,
                                int current, QRect place, std::optional<ControlRole> role) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  // The index is set after the items are added, since adding items to an empty combo box selects
  // the first one. An index outside the list leaves no item current (index -1).
  list->setCurrentIndex(current);
  list->setGeometry(place);
  if (role) SetRole(list, *role);
  return list;
}

PictureButton* ControlFactory::Picture(QWidget* parent, const QString& name, const QString& caption,
                                       QRect place, ButtonKind kind) {
  auto* button = new PictureButton(parent);
  // Radio passes its name through here too, so an empty name is skipped the same way as in Group.
  if (!name.isEmpty()) button->setObjectName(name);
  button->setText(caption);
  button->setGeometry(place);
  button->SetKind(kind);
  return button;
}

PictureButton* ControlFactory::Command(QWidget* parent, const QString& name, const QString& caption,
                                       QRect place) {
  // Command gets three distinct faces (up, selected, inactive), each sized to `place`.
  PictureButton* button = Picture(parent, name, caption, place, ButtonKind::Plain);
  button->SetPicture(PictureButton::LookUp, kit_.ButtonFace(Face::Up, place.size()));
  button->SetPicture(PictureButton::LookDown, kit_.ButtonFace(Face::Selected, place.size()));
  button->SetPicture(PictureButton::LookDisabled, kit_.ButtonFace(Face::Inactive, place.size()));
  return button;
}

// Two-look buttons: the down picture is the selected ("on") look; the up and
// disabled pictures hold the unselected ("off") look the refresh shows.
PictureButton* ControlFactory::OnOff(QWidget* parent, const QString& name, const QString& caption,
                                     QRect place, ButtonKind kind) {
  PictureButton* button = Picture(parent, name, caption, place, kind);
  // The off picture is fetched once and reused for both the up and the disabled looks, so a
  // disabled two-look button still shows its unselected face.
  const QPixmap off = kit_.ButtonFace(Face::Up, place.size());
  button->SetPicture(PictureButton::LookUp, off);
  button->SetPicture(PictureButton::LookDown, kit_.ButtonFace(Face::Selected, place.size()));
  button->SetPicture(PictureButton::LookDisabled, off);
  return button;
}

// Mute and "EQ pass", state 0 at first.
PictureButton* ControlFactory::Toggle(QWidget* parent, const QString& name, const QString& caption,
                                      QRect place) {
  PictureButton* button = OnOff(parent, name, caption, place, ButtonKind::TwoState);
  // A new toggle is switched off explicitly, so its state is defined before the first refresh.
  SetButtonOn(button, false);
  return button;
}

// Pairs: the stay-down picture also holds the unselected look.
PictureButton* ControlFactory::Pair(QWidget* parent, const QString& name, const QString& caption,
                                    QRect place) {
  PictureButton* button = OnOff(parent, name, caption, place, ButtonKind::Pair);
  // This copies the up picture that OnOff has just set, so it must run after OnOff.
  button->SetPicture(PictureButton::LookStayDown, button->Picture(PictureButton::LookUp));
  return button;
}

PictureButton* ControlFactory::Tab(QWidget* parent, const QString& name, const QString& caption,
                                   QRect place) {
  PictureButton* button = Picture(parent, name, caption, place, ButtonKind::PageTab);
  button->SetPicture(PictureButton::LookUp, kit_.ButtonFace(Face::TabUp, place.size()));
  button->SetPicture(PictureButton::LookDown, kit_.ButtonFace(Face::TabSelected, place.size()));
  return button;
}

PictureButton* ControlFactory::Radio(QWidget* parent, const QString& name, int index,
                                     const QString& caption, QPoint place, int captionWidth) {
  // The button's size always comes from PictureKit::RadioSize, whatever the caller's layout. Its
  // own text stays empty, because the caption is a separate label.
  PictureButton* button =
      Picture(parent, name, QString(), QRect(place, PictureKit::RadioSize), ButtonKind::Radio);
  button->SetPicture(PictureButton::LookUp, kit_.RadioMark(aec::Radio::Off));
  button->SetPicture(PictureButton::LookDown, kit_.RadioMark(aec::Radio::On));
  button->SetPicture(PictureButton::LookDisabled, kit_.RadioMark(aec::Radio::OffInactive));
  button->SetPicture(PictureButton::LookStayDown, kit_.RadioMark(aec::Radio::OnInactive));
  // The hot look reuses the inactive off mark.
  button->SetPicture(PictureButton::LookHot, kit_.RadioMark(aec::Radio::OffInactive));
  SetRadioIndex(button, index);
  if (!caption.isEmpty()) {
    // The caption label is a sibling of the button under `parent`. It is neither named nor
    // returned, and sits 16 px to the right and 3 px higher, 19 px tall. For example, place (100,
    // 50) with the default width gives the rectangle (116, 47, 40, 19).
    Label(parent, caption, QRect(place.x() + 16, place.y() - 3, captionWidth, 19));
  }
  return button;
}

PictureButton* ControlFactory::Sign(QWidget* parent, const QString& name, QPoint place) {
  // The sign button always measures 15 by 18 and starts with the caption "+" in bold.
  const QRect rect(place, QSize(15, 18));
  PictureButton* button = Picture(parent, name, QStringLiteral("+"), rect, ButtonKind::Sign);
  const QPixmap face = kit_.ButtonFace(Face::Up, rect.size());
  button->SetPicture(PictureButton::LookUp, face);
  button->SetPicture(PictureButton::LookDown, kit_.ButtonFace(Face::Selected, rect.size()));
  button->SetPicture(PictureButton::LookDisabled, kit_.ButtonFace(Face::Inactive, rect.size()));
  QFont bold = button->font();
  bold.setBold(true);
  button->setFont(bold);
  // Unlike Toggle, a sign button starts in the on state.
  SetButtonOn(button, true);
  return button;
}

}  // namespace aec
