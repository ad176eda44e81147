// Makes the named controls of the main window with their looks, so every
// page builder states only what differs: name, caption, range, place. The
// builders register the bound ones into the window's Binding.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include "Pictures.h"
#include "RoleDisplay.h"
#include "Widgets.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace aec {

class ControlFactory {
 public:
  explicit ControlFactory(PictureKit& kit) : kit_(kit) {}
  PictureKit& Kit() { return kit_; }

  QLabel* Label(QWidget* parent, const QString& text, QRect place,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
  QGroupBox* Group(QWidget* parent, const QString& name, const QString& title, QRect place);
  TrackBar* Bar(QWidget* parent, const QString& name, Qt::Orientation orientation, int maximum,
                int position, QRect place, ThumbStyle thumbs = ThumbStyle::Plain);
  // No role: the control carries no hint.
  ValuePane* Pane(QWidget* parent, const QString& name, const QString& text,
                  std::optional<ControlRole> role, QRect place);
  EditBox* Edit(QWidget* parent, const QString& name, const QString& text,
                std::optional<ControlRole> role, QRect place);
  SpinButtons* Spin(QWidget* parent, const QString& name, Qt::Orientation orientation, QRect place);
  QComboBox* List(QWidget* parent, const QString& name, const QStringList& items, int current,
                  QRect place, std::optional<ControlRole> role = std::nullopt);

  // Picture buttons of each kind.
  PictureButton* Command(QWidget* parent, const QString& name, const QString& caption, QRect place);
  PictureButton* Toggle(QWidget* parent, const QString& name, const QString& caption, QRect place);
  PictureButton* Pair(QWidget* parent, const QString& name, const QString& caption, QRect place);
  PictureButton* Tab(QWidget* parent, const QString& name, const QString& caption, QRect place);
  // A radio button with its index in its choice and a caption label to its
  // right.
  PictureButton* Radio(QWidget* parent, const QString& name, int index, const QString& caption,
                       QPoint place, int captionWidth = 40);
  PictureButton* Sign(QWidget* parent, const QString& name, QPoint place);

  static constexpr int RowHeight = 20;

 private:
  PictureButton* OnOff(QWidget* parent, const QString& name, const QString& caption, QRect place,
                       ButtonKind kind);
  PictureButton* Picture(QWidget* parent, const QString& name, const QString& caption, QRect place,
                         ButtonKind kind);
  PictureKit& kit_;
};

}  // namespace aec
