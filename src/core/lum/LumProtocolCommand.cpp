/*
 * Holds the shared behaviour of every Lum command. The constructor sizes the data block from the
 * row and checks each field against the storage. FillRequestDescriptor turns the row into request
 * header fields. Gather and Parse copy each field between the block and the storage, refusing the
 * direction the row does not allow. Overrides call these first so that refusal comes before their
 * own conversion.
 */
#include "core/lum/LumProtocolCommand.h"

#include <cstring>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"

TLumRequestFields TLumCommandDescriptor::RequestFields() const {
  TLumRequestFields f;
  f.Length = Length;
  f.Module = Module;
  f.Command = Command;
  f.Interval = Interval;
  f.FixedByte = FixedByte;
  f.TimeField = TimeField;
  f.FixedWord = FixedWord;
  return f;
}

TLumProtocolCommand::TLumProtocolCommand(TCustomDriverStorage* storage, TParameters* parameters,
                                         const TClassRef& commandClass, const TLumCommandInfo& info)
    : TProtocolCommand(storage, parameters, commandClass), info_(info) {
  // The block starts zero-filled, so bytes no field covers are sent as zero unless the command
  // reads before writing.
  data_.assign(BufferSize(), 0);
  // A row that does not fit its block or its parameters is a defect of the table: it shows at once.
  for (const TLumField& f : info.Fields) {
    const TDriverElementStorage* element = storage->ElementAt(f.Parameter);
    // For example, a field at offset 0 of width 768 needs a block of at least 768 bytes and a
    // 768-byte storage value.
    if (f.Offset + f.Width > data_.size() || element == nullptr || element->ValueSize() != f.Width)
      throw Exception(InvalidInputText(std::string(commandClass.Name) + ".Create"));
  }
  InitMinimalVersion();
}

void TLumProtocolCommand::InitMinimalVersion() { minimalVersion_ = info_.MinVersion; }

void TLumProtocolCommand::FillRequestDescriptor(TLumCommandDescriptor& descriptor) const {
  // The descriptor is reset first, so fields the row does not give take their defaults.
  descriptor = TLumCommandDescriptor{};
  descriptor.Length = DataSize();
  descriptor.Module = info_.Module;
  descriptor.Command = info_.Code;
  descriptor.Interval = info_.Interval;
}

void TLumProtocolCommand::Refuse(bool gather) const {
  // The row's own text takes priority; without one, the common text for the refused direction is
  // used.
  if (info_.Refusal) throw Exception(info_.Refusal);
  if (gather)
    throw Exception(
        Format("%s.GatherParameters не должна быть вызвана. Ошибка в логике программы.", {ClassName()}));
  throw Exception(
      Format("ParseParameters не должна быть вызвана. Ошибка в логике программы. Класс %s.", {ClassName()}));
}

void TLumProtocolCommand::GatherParameters() {
  if (!Writes()) Refuse(true);
  for (const TLumField& f : info_.Fields)
    std::memcpy(data_.data() + f.Offset, Storage().ElementAt(f.Parameter)->Bytes().data(), f.Width);
}

void TLumProtocolCommand::ParseParameters() {
  if (!Reads()) Refuse(false);
  for (const TLumField& f : info_.Fields)
    std::memcpy(Storage().ElementAt(f.Parameter)->Bytes().data(), data_.data() + f.Offset, f.Width);
}
