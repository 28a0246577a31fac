/*
 * Edits the IEC-104 settings: the ASDU address, K, W, the four values t1 to t4 and the maximum
 * frame length. The four t fields live in an array so the constructor, SetObject and Apply each
 * walk them with one loop. kNames, the array t and edtT_ share one order, so index i always pairs
 * edtT_[i] with p.t(i+1).
 */
#include "gui/connections/EditIEC104ProtocolFrame.h"

TCcnEditIEC104ProtocolFrame::TCcnEditIEC104ProtocolFrame(QWidget* owner)
    : TccnEditCustomDeviceProtocolFrame(owner) {
  setObjectName(QStringLiteral("TCcnEditIEC104ProtocolFrame"));
  edtASDUAddress_ = AddNumber(QStringLiteral("Адрес ASDU"), "edtASDUAddress", 0, 65535);
  // K and W take any 32-bit value; the frame adds no check of its own.
  edtK_ = AddNumber(QStringLiteral("K"), "edtK", kFieldIntMin, kFieldIntMax);
  edtW_ = AddNumber(QStringLiteral("W"), "edtW", kFieldIntMin, kFieldIntMax);
  static const char* const kNames[] = {"edtT1", "edtT2", "edtT3", "edtT4"};
  for (int i = 0; i < 4; ++i)
    edtT_[i] = AddNumber(QStringLiteral("t%1").arg(i + 1), kNames[i], kFieldIntMin, kFieldIntMax);
  edtMaxFrameLength_ = AddNumber(QStringLiteral("Макс. длина кадра"), "edtMaxFrameLength", 1, 255);
}

void TCcnEditIEC104ProtocolFrame::SetObject(TccnCustomDeviceProtocol* object) {
  TccnEditCustomDeviceProtocolFrame::SetObject(object);
  const auto& p = static_cast<const TccnIEC104Protocol&>(*object);
  edtASDUAddress_->SetValue(p.ASDUAddress);
  edtK_->SetValue(p.K);
  edtW_->SetValue(p.W);
  const int32_t t[] = {p.t1, p.t2, p.t3, p.t4};
  for (int i = 0; i < 4; ++i) edtT_[i]->SetValue(t[i]);
  edtMaxFrameLength_->SetValue(p.MaxFrameLength);
}

void TCcnEditIEC104ProtocolFrame::Apply() {
  auto& p = static_cast<TccnIEC104Protocol&>(*object_);
  p.ASDUAddress = static_cast<uint16_t>(edtASDUAddress_->Value());
  p.K = static_cast<int32_t>(edtK_->Value());
  p.W = static_cast<int32_t>(edtW_->Value());
  // Pointers into the protocol let the loop write each t value in place, matched to edtT_ by
  // index.
  int32_t* t[] = {&p.t1, &p.t2, &p.t3, &p.t4};
  for (int i = 0; i < 4; ++i) *t[i] = static_cast<int32_t>(edtT_[i]->Value());
  p.MaxFrameLength = static_cast<uint8_t>(edtMaxFrameLength_->Value());
}
