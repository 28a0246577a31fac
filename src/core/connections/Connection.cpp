/*
 * Copies a connection and declares its stored form. The form holds the connection number, then a
 * type name and a class name for each of its device, protocol and mode, then each object's own
 * nested component stream. DefineProperties declares all type and class identifiers before any
 * nested stream. On loading, the class callback creates the object that the nested load then
 * fills, and LoadNested raises an error if no object exists yet. ConnectionCompactForm writes the
 * properties as one component stream, and ConnectionsEqual compares two connections by that form.
 */
#include "core/connections/Connection.h"

#include "core/common/Format.h"

namespace {

// The nested stream of one object, through its holder.
template <class Wrapper, class T>
std::string SaveNested(T* object, T* Wrapper::*slot) {
  // The holder is pointed at the object through the member pointer, so the nested stream is the
  // holder's stream with the object under the holder's property name; the holder does not own it.
  Wrapper w;
  w.*slot = object;
  return SaveComponentStream(w);
}

template <class Wrapper, class T>
void LoadNested(std::string_view bytes, T* object, T* Wrapper::*slot, std::string_view name) {
  // Nested data whose class identifier did not come before it has no object to load into.
  if (object == nullptr)
    throw EComponentStreamError(Format("Неверный формат потока: класс %s не задан до его данных", {name}));
  Wrapper w;
  w.*slot = object;
  LoadComponentStream(bytes, w);
}

// The type and class identifiers and the nested stream of one of the connection's objects.
template <class T, class Type>
void DefineObject(TccnFiler& filer, std::unique_ptr<T>& object, std::string_view name,
                  Type (T::*type)() const) {
  const bool present = object != nullptr;
  const std::string field = "F" + std::string(name);
  // The type name is written for readers, but its loader accepts any value; only the class
  // identifier creates the object.
  filer.Identifier(field + "Type", present,
                   present ? std::string(EnumName(((*object).*type)())) : std::string(),
                   [](std::string_view) { return true; });
  filer.Identifier(field + "Class", present, present ? std::string(object->ClassName()) : std::string(),
                   [&object](std::string_view className) {
                     // Reading the class identifier replaces any object already held with the one
                     // CreateRegistered gives for that name, and the callback reports success
                     // whatever it gets.
                     object = CreateRegistered<T>(className);
                     return true;
                   });
}

template <class T, class Wrapper>
void DefineNested(TccnFiler& filer, std::unique_ptr<T>& object, T* Wrapper::*slot, std::string_view name) {
  // The stream is written only when the object exists; on loading it fills the object that the
  // class identifier created.
  filer.Binary(
      name, object != nullptr, [&object, slot] { return SaveNested<Wrapper>(object.get(), slot); },
      [&object, slot, name](std::string_view bytes) {
        LoadNested<Wrapper>(bytes, object.get(), slot, name);
      });
}

}  // namespace

// The new connection starts with no objects, so Assign gives it a clone of each object the source
// has.
TccnConnection::TccnConnection(const TccnConnection& source) : TccnPersistent() { Assign(source); }

void TccnConnection::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnConnection>(source);
  // Assigning a connection to itself returns at once and leaves its objects as they are.
  if (&s == this) return;
  ConID = s.ConID;
  // Each object is a fresh clone, so the two connections never share an object.
  if (s.CustomDevice) CustomDevice = CloneObject(*s.CustomDevice);
  if (s.CustomDeviceProtocol) CustomDeviceProtocol = CloneObject(*s.CustomDeviceProtocol);
  if (s.CustomConMode) CustomConMode = CloneObject(*s.CustomConMode);
}

void TccnConnection::DefineProperties(TccnFiler& filer) {
  filer.Integer("ConID", ConID);
  DefineObject(filer, CustomDevice, "CustomDevice", &TccnCustomDevice::DeviceType);
  DefineObject(filer, CustomDeviceProtocol, "CustomDeviceProtocol", &TccnCustomDeviceProtocol::ProtocolType);
  DefineObject(filer, CustomConMode, "CustomConMode", &TccnCustomConMode::ConModeType);
  DefineNested(filer, CustomDevice, &TccnCustomDeviceWrapper::CustomDevice, "CustomDevice");
  DefineNested(filer, CustomDeviceProtocol, &TccnCustomDeviceProtocolWrapper::CustomDeviceProtocol,
               "CustomDeviceProtocol");
  DefineNested(filer, CustomConMode, &TccnCustomConModeWrapper::CustomConMode, "CustomConMode");
}

std::string ConnectionCompactForm(const TccnConnection& connection) {
  TStreamComponent c;
  c.ClassName = connection.ClassName();
  // The const_cast is needed because WriteObjectProperties takes a non-const object.
  c.Properties = WriteObjectProperties(const_cast<TccnConnection&>(connection));
  return WriteComponentStream(c);
}

bool ConnectionsEqual(const TccnConnection* a, const TccnConnection* b, bool compareConID) {
  if (a == nullptr || b == nullptr) return false;
  // Copies let ConID be zeroed without touching the callers' connections; for example, connections
  // numbered 3 and 7 with identical objects compare equal when compareConID is false.
  TccnConnection ca(*a), cb(*b);
  if (!compareConID) ca.ConID = cb.ConID = 0;
  return ConnectionCompactForm(ca) == ConnectionCompactForm(cb);
}
