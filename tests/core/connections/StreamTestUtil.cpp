/*
 * Compares component trees by meaning and builds a tree that holds every value tag. SameTree
 * checks a component's header, then hands its properties to SameProps and recurses into its
 * children. SameProps and SameValue call each other through lists and collections, and each
 * appends a path such as "TClass.Prop[1]" or "<0>" for the message. Integers, texts and
 * identifiers match whatever tags carried them, while every other value needs an equal tag. The
 * first mismatch writes its path to why, when given, and stops the comparison.
 */
#include "tests/core/connections/StreamTestUtil.h"

#include <cmath>

namespace {

// Declared ahead because SameProps needs it and it calls SameProps back for collection items.
bool SameValue(const TStreamValue& a, const TStreamValue& b, const std::string& where, std::string* why);

bool SameProps(const std::vector<TStreamProperty>& a, const std::vector<TStreamProperty>& b,
               const std::string& where, std::string* why) {
  // Properties are matched by position, so the same properties in another order count as
  // different.
  if (a.size() != b.size()) {
    if (why)
      *why = where + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " properties";
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Name != b[i].Name) {
      if (why) *why = where + ": property " + a[i].Name + " vs " + b[i].Name;
      return false;
    }
    if (!SameValue(a[i].Value, b[i].Value, where + "." + a[i].Name, why)) return false;
  }
  return true;
}

bool SameValue(const TStreamValue& a, const TStreamValue& b, const std::string& where, std::string* why) {
  // Writes the path and the reason into why, when given, and returns false, so each mismatch is a
  // single expression.
  auto fail = [&](const std::string& what) {
    if (why) *why = where + ": " + what;
    return false;
  };
  // If either value is an integer both must be, so an integer never equals a text or an
  // identifier, whatever integer tags were used.
  if (a.IsInteger() || b.IsInteger())
    return a.IsInteger() && b.IsInteger() && a.Int == b.Int
               ? true
               : fail(std::to_string(a.Int) + " vs " + std::to_string(b.Int));
  if (a.IsString() || b.IsString())
    return a.IsString() && b.IsString() && a.Text == b.Text ? true
                                                            : fail("'" + a.Text + "' vs '" + b.Text + "'");
  if (a.IsIdent() || b.IsIdent())
    return a.IsIdent() && b.IsIdent() && a.IdentName() == b.IdentName()
               ? true
               : fail(a.IdentName() + " vs " + b.IdentName());
  // Past the three meaning-based groups, the tags must be equal before the payloads are compared.
  if (a.Type != b.Type) return fail("tag " + std::to_string(a.Type) + " vs " + std::to_string(b.Type));
  switch (a.Type) {
    case vaBinary:
      return a.Text == b.Text ? true : fail("byte blocks differ");
    case vaSet:
      return a.Names == b.Names ? true : fail("sets differ");
    case vaCurrency:
      return a.Int == b.Int ? true : fail("currency differs");
    case vaExtended:
    case vaDate:
      // Exact equality first, which also covers zero, then a relative margin of 1e-15 of a: for
      // 45000.5 that allows a difference of about 4.5e-11.
      return a.Float == b.Float || std::fabs(a.Float - b.Float) <= 1e-15L * std::fabs(a.Float)
                 ? true
                 : fail("float differs");
    case vaSingle:
      // Single values are compared after narrowing both to float, so differences below float
      // precision are ignored.
      return static_cast<float>(a.Float) == static_cast<float>(b.Float) ? true : fail("single differs");
    case vaList:
      if (a.Items.size() != b.Items.size()) return fail("list sizes differ");
      for (size_t i = 0; i < a.Items.size(); ++i)
        if (!SameValue(a.Items[i], b.Items[i], where + "[" + std::to_string(i) + "]", why)) return false;
      return true;
    case vaCollection:
      if (a.Collection.size() != b.Collection.size()) return fail("collection sizes differ");
      for (size_t i = 0; i < a.Collection.size(); ++i) {
        const auto& x = a.Collection[i];
        const auto& y = b.Collection[i];
        // An item index counts only when both items have one; the two HasIndex flags must agree.
        if (x.HasIndex != y.HasIndex || (x.HasIndex && x.Index != y.Index))
          return fail("item indexes differ");
        if (!SameProps(x.Properties, y.Properties, where + "<" + std::to_string(i) + ">", why)) return false;
      }
      return true;
    // Any other tag, even with equal tags on both sides, counts as a difference.
    default:
      return fail("unexpected tag");
  }
}

}  // namespace

// Class name, name and flags must agree, and the position only when ffChildPos is set. The message
// names only the classes, even when the name or the flags differ.
bool SameTree(const TStreamComponent& a, const TStreamComponent& b, std::string* why) {
  if (a.ClassName != b.ClassName || a.Name != b.Name || a.Flags != b.Flags ||
      ((a.Flags & ffChildPos) && a.Position != b.Position)) {
    if (why) *why = "component header " + a.ClassName + " vs " + b.ClassName;
    return false;
  }
  if (!SameProps(a.Properties, b.Properties, a.ClassName, why)) return false;
  if (a.Children.size() != b.Children.size()) {
    if (why) *why = a.ClassName + ": children differ";
    return false;
  }
  // Children are matched by position and compared recursively.
  for (size_t i = 0; i < a.Children.size(); ++i)
    if (!SameTree(a.Children[i], b.Children[i], why)) return false;
  return true;
}

// Builds a fixed tree named Sample1 of class TSample with one property per value kind and an
// inline child at position 3, to put through writers and readers.
TStreamComponent EveryTagTree() {
  auto prop = [](std::string name, TStreamValue v) { return TStreamProperty{std::move(name), std::move(v)}; };
  auto typed = [](TValueType t) {
    TStreamValue v;
    v.Type = t;
    return v;
  };
  TStreamComponent c;
  c.ClassName = "TSample";
  c.Name = "Sample1";
  // The four integers grow in size, from -5 to 2^40, so each needs a wider integer than the one
  // before.
  c.Properties.push_back(prop("Small", TStreamValue::Integer(-5)));
  c.Properties.push_back(prop("Medium", TStreamValue::Integer(1000)));
  c.Properties.push_back(prop("Large", TStreamValue::Integer(-100000)));
  c.Properties.push_back(prop("Huge", TStreamValue::Integer(int64_t{1} << 40)));
  TStreamValue ext = typed(vaExtended);
  ext.Float = 1.5L;
  c.Properties.push_back(prop("Ext", ext));
  c.Properties.push_back(prop("Short", TStreamValue::String("it's")));
  c.Properties.push_back(prop("Ident", TStreamValue::Ident("dtVorn")));
  c.Properties.push_back(prop("No", typed(vaFalse)));
  c.Properties.push_back(prop("Yes", typed(vaTrue)));
  c.Properties.push_back(prop("Block", TStreamValue::Binary(std::string("\x00\x01\xFF", 3))));
  TStreamValue set = typed(vaSet);
  set.Names = {"fsBold", "fsItalic"};
  c.Properties.push_back(prop("Set", set));
  // 300 characters, longer than 255.
  c.Properties.push_back(prop("Long", TStreamValue::String(std::string(300, 'L'))));
  c.Properties.push_back(prop("Nothing", typed(vaNil)));
  TStreamValue single = typed(vaSingle);
  single.Float = 0.25L;
  c.Properties.push_back(prop("Single", single));
  TStreamValue currency = typed(vaCurrency);
  currency.Int = 123456;
  c.Properties.push_back(prop("Money", currency));
  TStreamValue date = typed(vaDate);
  date.Float = 45000.5L;
  c.Properties.push_back(prop("When", date));
  c.Properties.push_back(prop("Wide", TStreamValue::String("Привет")));
  c.Properties.push_back(prop("Utf8", TStreamValue::String("Привет 1")));
  c.Properties.push_back(prop("Null", typed(vaNull)));
  TStreamValue list =
      TStreamValue::List({TStreamValue::Integer(1), TStreamValue::List({TStreamValue::String("x")})});
  c.Properties.push_back(prop("List", list));
  TStreamValue coll = typed(vaCollection);
  // Collection items with no index, with index 7 and two properties, and with no properties at
  // all.
  coll.Collection.push_back({false, 0, {prop("A", TStreamValue::Integer(1))}});
  coll.Collection.push_back(
      {true, 7, {prop("B", TStreamValue::String("b")), prop("C", TStreamValue::Ident("x"))}});
  coll.Collection.push_back({false, 0, {}});
  c.Properties.push_back(prop("Items", coll));
  TStreamComponent child;
  child.Flags = ffInline | ffChildPos;
  child.Position = 3;
  child.ClassName = "TChild";
  child.Properties.push_back(prop("Tag", TStreamValue::Integer(2)));
  c.Children.push_back(child);
  return c;
}
