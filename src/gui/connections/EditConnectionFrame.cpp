/*
 * Edits a connection's device, protocol and connection mode through three choosers, each hosting a
 * sub-editor bound to the head of its history list. SetConnection seeds the lists with copies of
 * the connection's objects and fills the device chooser. DeviceChosen then rebuilds the protocol
 * and mode choosers for the chosen model and calls ProtocolChosen and ConModeChosen, so the three
 * always cascade in that order. The filling_ flag silences the chooser signals while code changes
 * a chooser, and the handler is then called directly. Apply writes copies of the three heads back
 * into the connection and is meant to follow a passed Validate.
 */
#include "gui/connections/EditConnectionFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/connections/EditComPortFrame.h"
#include "gui/connections/EditCustomConModeFrame.h"
#include "gui/connections/EditCustomDeviceFrame.h"
#include "gui/connections/EditCustomDeviceProtocolFrame.h"
#include "gui/ix/Named.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The class of each model, protocol and mode (the objects' virtual constructors name them).
const TClassRef& DeviceClass(TDeviceType type) { return NewDevice(type)->ClassType(); }
const TClassRef& ProtocolClass(TDeviceProtocolType type) { return NewDeviceProtocol(type)->ClassType(); }
const TClassRef& ConModeClass(TConModeType type) { return NewConMode(type)->ClassType(); }

// Gives false on an empty history, so a first choice always creates an object and an editor.
bool HeadIs(const TObjHistoryList& history, const TClassRef& cls) {
  return history.Head() != nullptr && SameClass(history.Head()->ClassType(), cls);
}

// A chooser with its label in a row of its own.
QComboBox* AddChooser(QGridLayout* grid, QWidget* parent, const QString& caption, const char* name) {
  // The caption also becomes the box's accessible name, and the label is its buddy. The row is the
  // grid's current row count, so each call lands below what is already there.
  auto* box = Named(new QComboBox(parent), name);
  box->setAccessibleName(caption);
  auto* label = new QLabel(caption, parent);
  label->setBuddy(box);
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0);
  grid->addWidget(box, row, 1);
  return box;
}

QVBoxLayout* AddHost(QGridLayout* grid) {
  // The host spans both columns of the next row, and the sub-editor for the current choice is
  // added into it.
  auto* host = new QVBoxLayout;
  host->setContentsMargins(0, 4, 0, 0);
  grid->addLayout(host, grid->rowCount(), 0, 1, 2);
  return host;
}

void SetItemData(QComboBox* box, int value) {
  // Selects the first item whose data equals value. With no match it falls back to the first item,
  // or to -1 on an empty box. Passing -1 when nothing is remembered always ends in the fallback,
  // because item data are type numbers counted from 0.
  for (int i = 0; i < box->count(); ++i)
    if (box->itemData(i).toInt() == value) {
      box->setCurrentIndex(i);
      return;
    }
  box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

}  // namespace

TccnEditConnectionFrame::TccnEditConnectionFrame(QWidget* owner) : QFrame(owner) {
  setObjectName(QStringLiteral("TccnEditConnectionFrame"));
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);

  auto* deviceBox = new QGroupBox(QStringLiteral("Измеритель"), this);
  deviceBox->setObjectName(QStringLiteral("gbDevice"));
  auto* deviceGrid = new QGridLayout(deviceBox);
  deviceGrid->setColumnStretch(1, 1);
  cbxDeviceType_ = AddChooser(deviceGrid, deviceBox, QStringLiteral("Тип измерителя"), "cbxDeviceType");
  deviceHost_ = AddHost(deviceGrid);
  top->addWidget(deviceBox);

  auto* lower = new QHBoxLayout;
  gbProtocol_ = new QGroupBox(QStringLiteral("Протокол"), this);
  gbProtocol_->setObjectName(QStringLiteral("gbProtocol"));
  auto* protocolGrid = new QGridLayout(gbProtocol_);
  protocolGrid->setColumnStretch(1, 1);
  cbxProtocolType_ =
      AddChooser(protocolGrid, gbProtocol_, QStringLiteral("Тип протокола"), "cbxProtocolType");
  protocolHost_ = AddHost(protocolGrid);
  // Stretch in the row below the host keeps the protocol editor at the top of its box.
  protocolGrid->setRowStretch(protocolGrid->rowCount(), 1);
  lower->addWidget(gbProtocol_, 1);

  gbConMode_ = new QGroupBox(QStringLiteral("Параметры типа подключения"), this);
  gbConMode_->setObjectName(QStringLiteral("gbConMode"));
  auto* modeGrid = new QGridLayout(gbConMode_);
  modeGrid->setColumnStretch(1, 1);
  cbxConModeType_ = AddChooser(modeGrid, gbConMode_, QStringLiteral("Тип подключения"), "cbxConModeType");
  conModeHost_ = AddHost(modeGrid);
  modeGrid->setRowStretch(modeGrid->rowCount(), 1);
  lower->addWidget(gbConMode_, 1);
  top->addLayout(lower, 1);

  // Nothing to choose a protocol or a mode for until a model is chosen.
  gbProtocol_->setEnabled(false);
  gbConMode_->setEnabled(false);

  // The filling_ guard stops the handlers from running while code rebuilds or repositions a
  // chooser. Those code paths call the handler themselves once the chooser is settled.
  connect(cbxDeviceType_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) DeviceChosen();
  });
  connect(cbxProtocolType_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ProtocolChosen();
  });
  connect(cbxConModeType_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ConModeChosen();
  });
}

// The editors are deleted in the destructor body, before the member history lists are destroyed,
// because each editor is bound to an object in one of those lists.
TccnEditConnectionFrame::~TccnEditConnectionFrame() { FreeEditors(); }

void TccnEditConnectionFrame::FreeEditors() {
  delete deviceEditor_;
  delete protocolEditor_;
  delete conModeEditor_;
  // Nulled pointers tell the handlers that no editor exists, so they build a new one.
  deviceEditor_ = nullptr;
  protocolEditor_ = nullptr;
  conModeEditor_ = nullptr;
}

const TccnDeviceTypeOptions* TccnEditConnectionFrame::ChosenOptions() const {
  // Gives null before SetConnection and while no model is chosen. The item data is the device type
  // number.
  if (options_ == nullptr || cbxDeviceType_->currentIndex() < 0) return nullptr;
  return options_->Find(static_cast<TDeviceType>(cbxDeviceType_->currentData().toInt()));
}

void TccnEditConnectionFrame::SetConnection(const TccnConnectionListUIOptions* options,
                                            TccnConnection* connection) {
  // options and connection must be non-null, because both are dereferenced below without a check.
  options_ = options;
  connection_ = connection;
  {
    filling_ = true;
    // Lists, in type order, only the models the options have an entry for. The index is then reset
    // to -1 so the selection below starts from nothing.
    cbxDeviceType_->clear();
    for (int t = 0; t < DeviceTypeCount; ++t)
      if (options->Find(static_cast<TDeviceType>(t)) != nullptr)
        cbxDeviceType_->addItem(Q(DeviceTypeFullName(static_cast<TDeviceType>(t))), t);
    cbxDeviceType_->setCurrentIndex(-1);
    filling_ = false;
  }
  if (cbxDeviceType_->count() == 0) throw Exception("Список доступных типов измерителей пуст");
  std::string message;
  if (!options->CheckConnection(connection, message)) throw Exception(message);

  // The old editors are freed before the lists are cleared, because they point into them. The
  // lists then start from copies of the connection's own objects, so edits do not reach the
  // connection before Apply.
  FreeEditors();
  devices_.Clear();
  protocols_.Clear();
  conModes_.Clear();
  if (connection->CustomDeviceProtocol) protocols_.Add(CloneObject(*connection->CustomDeviceProtocol));
  if (connection->CustomConMode) conModes_.Add(CloneObject(*connection->CustomConMode));
  if (connection->CustomDevice) devices_.Add(CloneObject(*connection->CustomDevice));

  // With no device on the connection, the first listed model is chosen. A device whose type is not
  // in the chooser is refused rather than shown as some other model.
  int index = 0;
  if (connection->CustomDevice) {
    index = cbxDeviceType_->findData(static_cast<int>(connection->CustomDevice->DeviceType()));
    if (index < 0) throw Exception("Заданный тип измерителя не поддерживается");
  }
  filling_ = true;
  cbxDeviceType_->setCurrentIndex(index);
  filling_ = false;
  // Called directly because the index change above happened under filling_.
  DeviceChosen();
}

void TccnEditConnectionFrame::DeviceChosen() {
  if (cbxDeviceType_->currentIndex() < 0) return;
  const auto type = static_cast<TDeviceType>(cbxDeviceType_->currentData().toInt());
  gbProtocol_->setEnabled(true);
  gbConMode_->setEnabled(true);
  const TClassRef& cls = DeviceClass(type);
  // Choosing again the model already shown keeps its editor and the values typed into it but not
  // yet applied.
  if (HeadIs(devices_, cls) && deviceEditor_ != nullptr) return;

  // When Take finds no object of this class, a fresh one is put first. Either way the head is now
  // the chosen model's object, and the code below treats index 1 as the model shown before.
  if (devices_.Take(cls) == nullptr) devices_.AddFirst(NewDevice(type));
  // The outgoing editor applies its values into its own object before the copy below reads that
  // object. Without this step, values typed since the last apply would not carry over. An Apply
  // failure only loses those values.
  if (deviceEditor_ != nullptr) {
    try {
      deviceEditor_->Apply();
    } catch (const std::exception&) {
      // The values of the editor being left are simply not kept.
    }
    delete deviceEditor_;
    deviceEditor_ = nullptr;
  }
  auto* head = static_cast<TccnCustomDevice*>(devices_.Head());
  // Example: factory number 123 is typed for model A, then model B is chosen. A's editor applies
  // 123 into A, which is now at index 1. B's object then takes 123 and A's comment before B's
  // editor is built.
  if (devices_.Count() > 1) {
    // The number and the comment belong to the meter, whatever model it is taken for.
    const auto* shown = static_cast<const TccnCustomDevice*>(devices_.Items(1));
    head->FactoryNum = shown->FactoryNum;
    head->Comment = shown->Comment;
  }
  deviceEditor_ = CreateDeviceEditFrame(this, head);
  deviceHost_->addWidget(deviceEditor_);

  // The protocols offered are those the model supports and the options allow, in type order. With
  // null options none are offered, which throws below.
  const TccnDeviceTypeOptions* options = ChosenOptions();
  const TDeviceProtocolTypes supported = head->SupportedProtocols();
  filling_ = true;
  cbxProtocolType_->clear();
  for (int p = 0; p < DeviceProtocolTypeCount; ++p) {
    const auto protocol = static_cast<TDeviceProtocolType>(p);
    if (supported.Contains(protocol) && options != nullptr && options->ProtocolTypes.Contains(protocol))
      cbxProtocolType_->addItem(Q(DeviceProtocolTypeName(protocol)), p);
  }
  // The flag is cleared before the throw so the choosers are not left silenced.
  filling_ = false;
  if (cbxProtocolType_->count() == 0) throw Exception("Список доступных типов протоколов измерителя пуст");
  filling_ = true;
  const auto* protocolHead = static_cast<const TccnCustomDeviceProtocol*>(protocols_.Head());
  // Keeps the protocol chosen last if it is still offered; otherwise the first offered protocol is
  // chosen.
  SetItemData(cbxProtocolType_, protocolHead ? static_cast<int>(protocolHead->ProtocolType()) : -1);
  filling_ = false;
  // ProtocolChosen keeps the current editor when the head already matches, so changing the model
  // alone does not rebuild the protocol editor.
  ProtocolChosen();

  filling_ = true;
  cbxConModeType_->clear();
  for (int m = 0; m < ConModeTypeCount; ++m)
    if (options != nullptr && options->ConModeTypes.Contains(static_cast<TConModeType>(m)))
      cbxConModeType_->addItem(Q(ConModeTypeName(static_cast<TConModeType>(m))), m);
  filling_ = false;
  if (cbxConModeType_->count() == 0) throw Exception("Список доступных типов подключений пуст");
  filling_ = true;
  const auto* modeHead = static_cast<const TccnCustomConMode*>(conModes_.Head());
  // Same rule for modes: the last mode if it is offered, otherwise the first one.
  SetItemData(cbxConModeType_, modeHead ? static_cast<int>(modeHead->ConModeType()) : -1);
  filling_ = false;
  ConModeChosen();
}

void TccnEditConnectionFrame::ProtocolChosen() {
  if (cbxProtocolType_->currentIndex() < 0) return;
  const auto type = static_cast<TDeviceProtocolType>(cbxProtocolType_->currentData().toInt());
  const TClassRef& cls = ProtocolClass(type);
  if (HeadIs(protocols_, cls) && protocolEditor_ != nullptr) return;

  if (protocols_.Take(cls) == nullptr) protocols_.AddFirst(NewDeviceProtocol(type));
  if (protocolEditor_ != nullptr) {
    try {
      // The old editor's values stay in its own object, so choosing that protocol again shows
      // them. Apply failures are dropped.
      protocolEditor_->Apply();
    } catch (const std::exception&) {
    }
    delete protocolEditor_;
    protocolEditor_ = nullptr;
  }
  // Nothing carries over between protocols: each shows what was last typed for it, or its defaults.
  protocolEditor_ =
      CreateProtocolEditFrame(gbProtocol_, static_cast<TccnCustomDeviceProtocol*>(protocols_.Head()));
  protocolHost_->addWidget(protocolEditor_);
}

void TccnEditConnectionFrame::ConModeChosen() {
  if (cbxConModeType_->currentIndex() < 0) return;
  const auto type = static_cast<TConModeType>(cbxConModeType_->currentData().toInt());
  const TClassRef& cls = ConModeClass(type);
  if (HeadIs(conModes_, cls) && conModeEditor_ != nullptr) return;

  // The line's settings come along unless this mode's own were typed after those of its kind of line.
  bool carry = true;
  // The decision is made before Take, which reorders the list. When this class was chosen before,
  // the first mode in history with the same line class is found. The line settings are carried
  // only when that mode is a different one, meaning the line was edited there more recently. A
  // mode never chosen before always carries.
  if (const auto* existing = static_cast<const TccnCustomConMode*>(conModes_.Find(cls))) {
    const TClassRef& line = existing->CustomCommInterface()->ClassType();
    for (int i = 0; i < conModes_.Count(); ++i) {
      const auto* mode = static_cast<const TccnCustomConMode*>(conModes_.Items(i));
      if (SameClass(mode->CustomCommInterface()->ClassType(), line)) {
        carry = mode != existing;
        break;
      }
    }
  }
  if (conModes_.Take(cls) == nullptr) {
    std::unique_ptr<TccnCustomConMode> mode = NewConMode(type);
    // A new mode that has a COM port starts on the default port name.
    if (TccnComPortInterface* port = mode->ComPort()) port->PortName = DefaultComPortName();
    conModes_.AddFirst(std::move(mode));
  }
  if (conModeEditor_ != nullptr) {
    try {
      conModeEditor_->Apply();
    } catch (const std::exception&) {
    }
    delete conModeEditor_;
    conModeEditor_ = nullptr;
  }
  auto* head = static_cast<TccnCustomConMode*>(conModes_.Head());
  // Copies the line of the most recent other mode with the same line class. Example: the history
  // is [A, B], both with the same line class, and the port was typed in A. When B is chosen, A is
  // the first match, so carry is true. Take gives [B, A], A's editor applies the typed port into
  // A, and B's line is assigned from A.
  if (carry) {
    for (int i = 1; i < conModes_.Count(); ++i) {
      const auto* mode = static_cast<const TccnCustomConMode*>(conModes_.Items(i));
      if (SameClass(mode->CustomCommInterface()->ClassType(), head->CustomCommInterface()->ClassType())) {
        head->CustomCommInterface()->Assign(*mode->CustomCommInterface());
        break;
      }
    }
  }
  conModeEditor_ = CreateConModeEditFrame(gbConMode_, head);
  conModeHost_->addWidget(conModeEditor_);
}

bool TccnEditConnectionFrame::Validate() {
  // The device is checked first, then the protocol, then the mode. Each chooser is checked before
  // its editor, and nothing after the first failure is checked.
  if (cbxDeviceType_->currentIndex() < 0 || deviceEditor_ == nullptr) {
    ShowEditorMessage(QStringLiteral("Не выбран тип измерителя"), cbxDeviceType_);
    return false;
  }
  if (!deviceEditor_->Validate()) return false;
  if (cbxProtocolType_->currentIndex() < 0 || protocolEditor_ == nullptr) {
    ShowEditorMessage(QStringLiteral("Не выбран тип протокола измерителя"), cbxProtocolType_);
    return false;
  }
  if (!protocolEditor_->Validate()) return false;
  if (cbxConModeType_->currentIndex() < 0 || conModeEditor_ == nullptr) {
    ShowEditorMessage(QStringLiteral("Не выбран тип подключения"), cbxConModeType_);
    return false;
  }
  return conModeEditor_->Validate();
}

void TccnEditConnectionFrame::Apply() {
  // Needs a passed Validate so that all three editors exist. Each editor writes into its head
  // object first. The connection then receives a copy, and the history list keeps its own object.
  deviceEditor_->Apply();
  connection_->CustomDevice = CloneObject(*static_cast<TccnCustomDevice*>(devices_.Head()));
  protocolEditor_->Apply();
  connection_->CustomDeviceProtocol = CloneObject(*static_cast<TccnCustomDeviceProtocol*>(protocols_.Head()));
  conModeEditor_->Apply();
  connection_->CustomConMode = CloneObject(*static_cast<TccnCustomConMode*>(conModes_.Head()));
}
