/*
 * Turns persistent objects into flat lists of named stream properties and back, using each
 * object's DefineProperties as the single description of its fields. TccnPropertyWriter records
 * every field under a dotted prefix and descends into sub-objects and collections.
 * TccnPropertyReader takes one stored property and walks DefineProperties until it reaches the
 * field its dotted name points to, then checks the value and sets it. SaveComponentStream and
 * LoadComponentStream wrap this around the component stream format, and the registry lookups
 * create objects by class name.
 */
#include "core/connections/Persistent.h"

#include "core/common/Format.h"

namespace {

// Appends one property record for each field that DefineProperties reports, in the order reported,
// to the shared out_ vector.
class TccnPropertyWriter : public TccnFiler {
 public:
  TccnPropertyWriter(std::vector<TStreamProperty>& out, std::string prefix)
      : out_(out), prefix_(std::move(prefix)) {}

  // A null sub-object writes nothing. Its fields go under the name plus a dot, so field B of
  // object A is written as "A.B". A collection also writes one record named by the name alone,
  // whose items carry their fields without a prefix.
  void Object(std::string_view name, TccnPersistent* object) override {
    if (object == nullptr) return;
    TccnPropertyWriter inner(out_, prefix_ + std::string(name) + ".");
    object->DefineProperties(inner);
    if (TccnCollection* items = object->AsCollection()) {
      TStreamValue v;
      v.Type = vaCollection;
      for (int i = 0; i < items->ItemCount(); ++i) {
        TStreamCollectionItem item;
        // Item properties start with an empty prefix because on load each one is read by
        // ReadObjectProperty against a single new item.
        TccnPropertyWriter itemWriter(item.Properties, "");
        items->ItemAt(i).DefineProperties(itemWriter);
        v.Collection.push_back(std::move(item));
      }
      Add(name, std::move(v));
    }
  }
  void Identifier(std::string_view name, bool present, const std::string& value,
                  const std::function<bool(std::string_view)>&) override {
    // An absent identifier or binary writes nothing, so on load the setter is never called and the
    // object keeps its current value.
    if (present) Add(name, TStreamValue::Ident(value));
  }
  void IntegerList(std::string_view name, const std::vector<int64_t>& values,
                   const std::function<bool(const std::vector<int64_t>&)>&) override {
    std::vector<TStreamValue> items;
    for (int64_t v : values) items.push_back(TStreamValue::Integer(v));
    Add(name, TStreamValue::List(std::move(items)));
  }
  void Binary(std::string_view name, bool present, const std::function<std::string()>& get,
              const std::function<void(std::string_view)>&) override {
    if (present) Add(name, TStreamValue::Binary(get()));
  }

 protected:
  void IntegerProperty(std::string_view name, int64_t value, int64_t, int64_t,
                       const std::function<void(int64_t)>&) override {
    Add(name, TStreamValue::Integer(value));
  }
  void TextProperty(std::string_view name, const std::string& value,
                    const std::function<void(std::string)>&) override {
    // An empty text writes nothing, so an empty string and a missing property load the same way.
    if (!value.empty()) Add(name, TStreamValue::String(value));
  }

 private:
  std::vector<TStreamProperty>& out_;
  std::string prefix_;

  void Add(std::string_view name, TStreamValue v) {
    out_.push_back({prefix_ + std::string(name), std::move(v)});
  }
};

// Looks for the one property whose (remaining) dotted path it holds.
class TccnPropertyReader : public TccnFiler {
 public:
  // path is the part of the dotted name still to match at this level; fullName is the whole name,
  // kept for error messages.
  TccnPropertyReader(std::string_view path, const TStreamValue& value, std::string_view fullName)
      : path_(path), value_(value), fullName_(fullName) {}
  bool Resolved() const { return resolved_; }

  // When path begins with name and a dot, the rest is looked up inside the object, and finding
  // nothing there throws instead of moving on to later fields. Otherwise, a collection whose own
  // name matches takes the whole stored list and appends one new item for each stored item to
  // whatever it already holds.
  void Object(std::string_view name, TccnPersistent* object) override {
    if (resolved_ || object == nullptr) return;
    // The length is checked first so that path_[name.size()] stays in range; for example, path
    // "A.B" with name "A" passes and leaves "B".
    if (path_.size() > name.size() && path_[name.size()] == '.' &&
        SameText(path_.substr(0, name.size()), name)) {
      TccnPropertyReader inner(path_.substr(name.size() + 1), value_, fullName_);
      object->DefineProperties(inner);
      if (!inner.Resolved()) NotFound();
      resolved_ = true;
      return;
    }
    TccnCollection* items = object->AsCollection();
    if (items == nullptr || !Matches(name)) return;
    if (value_.Type != vaCollection) InvalidValue(fullName_);
    for (const TStreamCollectionItem& item : value_.Collection) {
      TccnPersistent& target = items->AddNewItem();
      for (const TStreamProperty& p : item.Properties) ReadObjectProperty(target, p);
    }
  }
  void Identifier(std::string_view name, bool, const std::string&,
                  const std::function<bool(std::string_view)>& set) override {
    if (!Matches(name)) return;
    // The setter decides whether the identifier names a valid value; when it returns false, the
    // value is reported as invalid.
    if (!value_.IsIdent() || !set(value_.IdentName())) InvalidValue(fullName_);
  }
  void IntegerList(std::string_view name, const std::vector<int64_t>&,
                   const std::function<bool(const std::vector<int64_t>&)>& set) override {
    if (!Matches(name)) return;
    if (value_.Type != vaList) InvalidValue(fullName_);
    std::vector<int64_t> values;
    for (const TStreamValue& item : value_.Items) {
      if (!item.IsInteger()) InvalidValue(fullName_);
      values.push_back(item.Int);
    }
    if (!set(values)) InvalidValue(fullName_);
  }
  void Binary(std::string_view name, bool, const std::function<std::string()>&,
              const std::function<void(std::string_view)>& set) override {
    if (!Matches(name)) return;
    if (value_.Type != vaBinary) InvalidValue(fullName_);
    set(value_.Text);
  }

 protected:
  void IntegerProperty(std::string_view name, int64_t, int64_t min, int64_t max,
                       const std::function<void(int64_t)>& set) override {
    if (!Matches(name)) return;
    if (!value_.IsInteger()) InvalidValue(fullName_);
    // With min 0 and max UINT32_MAX, a stored -1 becomes 4294967295; a value below INT32_MIN is
    // left as it is and fails the range check.
    int64_t v = value_.Int;
    // An unsigned 32-bit property comes back as the signed number a 32-bit writer made of it.
    if (min == 0 && max == UINT32_MAX && v < 0 && v >= INT32_MIN) v += int64_t{1} << 32;
    if (v < min || v > max) InvalidValue(fullName_);
    set(v);
  }
  void TextProperty(std::string_view name, const std::string&,
                    const std::function<void(std::string)>& set) override {
    if (!Matches(name)) return;
    if (!value_.IsString()) InvalidValue(fullName_);
    set(value_.Text);
  }

 private:
  std::string_view path_;
  const TStreamValue& value_;
  std::string_view fullName_;
  bool resolved_ = false;

  // True (and resolved) for the property this reader looks for.
  bool Matches(std::string_view name) {
    // Names are compared without case. After one field matches, no later field can, so if
    // DefineProperties lists a name twice only the first is set.
    if (resolved_ || !SameText(path_, name)) return false;
    resolved_ = true;
    return true;
  }
  [[noreturn]] void NotFound() const {
    throw EComponentStreamError(Format("Свойство %s не существует", {EscapedText(fullName_)}));
  }
};

}  // namespace

// Classes that the stream must create override this; the base version always throws.
std::unique_ptr<TccnPersistent> TccnPersistent::NewInstance() const {
  throw EPseudoAbstract(std::string(ClassName()) + ".Create");
}

void TccnPersistent::Assign(const TccnPersistent&) {}

void TccnPersistent::DefineProperties(TccnFiler&) {}

// Always throws, which is why the reader's methods carry on after calling it without a return.
void TccnFiler::InvalidValue(std::string_view name) {
  throw EComponentStreamError(Format("Неверное значение свойства %s", {EscapedText(name)}));
}

std::vector<TStreamProperty> WriteObjectProperties(TccnPersistent& object, const std::string& prefix) {
  std::vector<TStreamProperty> props;
  TccnPropertyWriter writer(props, prefix);
  object.DefineProperties(writer);
  return props;
}

// Each property is resolved starting from the object's top level; a name that matches no field
// throws, so a stream with an unknown property does not load.
void ReadObjectProperty(TccnPersistent& object, const TStreamProperty& property) {
  TccnPropertyReader reader(property.Name, property.Value, property.Name);
  object.DefineProperties(reader);
  if (!reader.Resolved())
    throw EComponentStreamError(Format("Свойство %s не существует", {EscapedText(property.Name)}));
}

// The component takes the wrapper's class name and all of its properties, written with an empty
// prefix.
std::string SaveComponentStream(TccnPersistent& wrapper) {
  TStreamComponent c;
  c.ClassName = wrapper.ClassName();
  c.Properties = WriteObjectProperties(wrapper);
  return WriteComponentStream(c);
}

void LoadComponentStream(std::string_view bytes, TccnPersistent& wrapper) {
  // Holder streams nest inside byte blocks of other holder streams; the depth is bounded so that
  // no stream can make the reader recurse without end.
  static thread_local int depth = 0;
  // With four loads already active, a fifth nested load is refused; the guard's destructor lowers
  // the count even when an exception leaves the function.
  if (depth >= 4) throw EComponentStreamError("Неверный формат потока: потоки вложены слишком глубоко");
  struct TDepth {
    TDepth() { ++depth; }
    ~TDepth() { --depth; }
  } guard;
  // A stream ends exactly where its object ends: anything after it means the data is not what
  // was written (a block of the wrong length would otherwise merge two objects into one).
  size_t consumed = 0;
  const TStreamComponent c = ReadComponentStream(bytes, &consumed);
  if (consumed != bytes.size())
    throw EComponentStreamError(
        Format("Неверный формат потока: после конца объекта (смещение %d) ещё %d байт",
               {consumed, bytes.size() - consumed}));
  if (!c.Children.empty())
    throw EComponentStreamError(
        Format("Неверный формат потока: неожиданный компонент %s", {EscapedText(c.Children[0].ClassName)}));
  // Properties are applied in stream order; if one throws partway through, the earlier ones stay
  // set on wrapper.
  for (const TStreamProperty& p : c.Properties) ReadObjectProperty(wrapper, p);
}

// Names are compared without case, and the first registered match wins.
const TccnRegisteredClass* FindRegisteredClass(std::string_view name) {
  for (const TccnRegisteredClass& rc : RegisteredClasses())
    if (SameText(rc.Class->Name, name)) return &rc;
  return nullptr;
}

std::unique_ptr<TccnPersistent> CreateRegisteredObject(std::string_view name, const TClassRef& base) {
  const TccnRegisteredClass* rc = FindRegisteredClass(name);
  if (rc == nullptr) throw EComponentStreamError(Format("Класс %s не найден", {EscapedText(name)}));
  // The class must derive from base and have a factory. A name that is found but does not derive
  // from base is refused, with both class names in the message.
  if (!rc->Class->InheritsFrom(base) || rc->Create == nullptr)
    throw EComponentStreamError(
        Format("Класс %s здесь недопустим: ожидался потомок %s", {rc->Class->Name, base.Name}));
  return rc->Create();
}
