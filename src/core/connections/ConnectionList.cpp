/*
 * Implements the connection list and the small stored objects it carries: the format version, the
 * widths of the tree and the grid, and the list itself. The list owns its connections, numbers
 * each added one from FMaxID upward, and answers lookups and counts by device type and factory
 * number. Its declared properties are the version, the UI widths and FMaxID. Items are reached
 * through ItemCount, ItemAt and AddNewItem, which appends an empty connection for each item to be
 * filled. Assign copies a whole list by round-tripping it through the compact byte form.
 */
#include "core/connections/ConnectionList.h"

#include <algorithm>
#include <tuple>

#include "core/common/DbC.h"

std::string TVersionInfo::Text() const {
  std::string s = std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Release);
  if (Build < 21) s += "." + std::to_string(Build);
  return s;
}

std::strong_ordering TVersionInfo::operator<=>(const TVersionInfo& o) const {
  return std::tie(Major, Minor, Release, Build) <=> std::tie(o.Major, o.Minor, o.Release, o.Build);
}

void TVersionInfo::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TVersionInfo>(source);
  Major = s.Major;
  Minor = s.Minor;
  Release = s.Release;
  Build = s.Build;
}

void TVersionInfo::DefineProperties(TccnFiler& filer) {
  // The four numbers are stored as one list. A list of another length, or a number out of range
  // (0..255, build 0..UINT32_MAX), is refused before any field is set, so the fields stay
  // unchanged and OnLoaded runs only after all four are set.
  filer.IntegerList("VersionNumber", {Major, Minor, Release, Build}, [this](const std::vector<int64_t>& v) {
    if (v.size() != 4 || v[0] < 0 || v[0] > 255 || v[1] < 0 || v[1] > 255 || v[2] < 0 || v[2] > 255 ||
        v[3] < 0 || v[3] > UINT32_MAX)
      return false;
    Major = static_cast<uint8_t>(v[0]);
    Minor = static_cast<uint8_t>(v[1]);
    Release = static_cast<uint8_t>(v[2]);
    Build = static_cast<uint32_t>(v[3]);
    if (OnLoaded) OnLoaded();
    return true;
  });
}

const TVersionInfo& CurrentConnectionListVersion() {
  static const TVersionInfo v(1, 5, 3, 21);
  return v;
}

const TVersionInfo& FirstVersionWithDeviceAddress() {
  static const TVersionInfo v(1, 0, 0, 13);
  return v;
}

void TccnDeviceTreeViewParams::Assign(const TccnPersistent& source) {
  Width = AssignSource<TccnDeviceTreeViewParams>(source).Width;
}

void TccnDeviceTreeViewParams::DefineProperties(TccnFiler& filer) { filer.Integer("Width", Width); }

void TccnConnectionGridParams::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnConnectionGridParams>(source);
  StatusColWidth = s.StatusColWidth;
  DevTypeColWidth = s.DevTypeColWidth;
  DevProtocolColWidth = s.DevProtocolColWidth;
  ConModeColWidth = s.ConModeColWidth;
  ConModeParamColWidth = s.ConModeParamColWidth;
}

void TccnConnectionGridParams::DefineProperties(TccnFiler& filer) {
  filer.Integer("StatusColWidth", StatusColWidth);
  filer.Integer("DevTypeColWidth", DevTypeColWidth);
  filer.Integer("DevProtocolColWidth", DevProtocolColWidth);
  filer.Integer("ConModeColWidth", ConModeColWidth);
  filer.Integer("ConModeParamColWidth", ConModeParamColWidth);
}

void TccnConnectionListUIParams::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnConnectionListUIParams>(source);
  DeviceTreeViewParams.Assign(s.DeviceTreeViewParams);
  ConnectionGridParams.Assign(s.ConnectionGridParams);
}

void TccnConnectionListUIParams::DefineProperties(TccnFiler& filer) {
  filer.Object("DeviceTreeViewParams", &DeviceTreeViewParams);
  filer.Object("ConnectionGridParams", &ConnectionGridParams);
}

TccnConnectionList::TccnConnectionList()
    : Version(CurrentConnectionListVersion()), loadedVersion_(CurrentConnectionListVersion()) {}

TccnConnectionList::~TccnConnectionList() = default;

TccnConnection* TccnConnectionList::Items(int index) const {
  // A negative or too large index gives null, while ItemAt uses at() and throws instead.
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

TccnConnection* TccnConnectionList::FindItem(int32_t conID) const {
  for (const auto& item : items_)
    if (item->ConID == conID) return item.get();
  return nullptr;
}

TccnConnection& TccnConnectionList::AddConnection(TccnConnection& connection) {
  // The check runs before the increment, so ++FMaxID cannot pass INT32_MAX.
  CheckPreConditions(FMaxID < INT32_MAX, "TccnConnectionList.AddConnection");
  // The caller's connection gets the number too; on a new list (FMaxID -1) the first connection
  // gets 0 and the next gets 1. The list keeps a copy, so later changes to the argument do not
  // reach it.
  connection.ConID = ++FMaxID;
  items_.push_back(std::make_unique<TccnConnection>(connection));
  return *items_.back();
}

bool TccnConnectionList::UpdateConnection(const TccnConnection& connection) {
  TccnConnection* item = FindItem(connection.ConID);
  if (item == nullptr) return false;
  // Assign copies the same ConID and keeps any item object that the argument lacks.
  item->Assign(connection);
  return true;
}

bool TccnConnectionList::DeleteConnection(int32_t conID) {
  auto it = std::find_if(items_.begin(), items_.end(), [conID](const auto& c) { return c->ConID == conID; });
  if (it == items_.end()) return false;
  // FMaxID is left as it is, so the deleted number is not given out again.
  items_.erase(it);
  return true;
}

void TccnConnectionList::Clear() { items_.clear(); }

void TccnConnectionList::Sort() {
  auto key = [](const TccnConnection& c) {
    // A missing object maps to -1 or INT64_MIN, so it sorts first; FactoryNum is widened to int64
    // so that INT64_MIN stays below every int32 value. ConID comes last and breaks ties.
    return std::make_tuple(
        c.CustomDevice ? static_cast<int>(c.CustomDevice->DeviceType()) : -1,
        c.CustomDevice ? static_cast<int64_t>(c.CustomDevice->FactoryNum) : INT64_MIN,
        c.CustomDeviceProtocol ? static_cast<int>(c.CustomDeviceProtocol->ProtocolType()) : -1,
        c.CustomConMode ? static_cast<int>(c.CustomConMode->ConModeType()) : -1, c.ConID);
  };
  // stable_sort keeps the current order of items whose keys are equal.
  std::stable_sort(items_.begin(), items_.end(),
                   [&key](const auto& a, const auto& b) { return key(*a) < key(*b); });
}

bool TccnConnectionList::HasDeviceType(TDeviceType type) const {
  return std::any_of(items_.begin(), items_.end(), [type](const auto& c) {
    return c->CustomDevice && c->CustomDevice->DeviceType() == type;
  });
}

bool TccnConnectionList::HasDevice(TDeviceType type, int32_t factoryNum) const {
  return std::any_of(items_.begin(), items_.end(), [type, factoryNum](const auto& c) {
    return c->CustomDevice && c->CustomDevice->DeviceType() == type &&
           c->CustomDevice->FactoryNum == factoryNum;
  });
}

bool TccnConnectionList::HasSingleDeviceType(TDeviceType type) const {
  // Exactly one match is required; zero or two matches both give false.
  return std::count_if(items_.begin(), items_.end(), [type](const auto& c) {
           return c->CustomDevice && c->CustomDevice->DeviceType() == type;
         }) == 1;
}

bool TccnConnectionList::HasSingleDevice(TDeviceType type, int32_t factoryNum) const {
  return std::count_if(items_.begin(), items_.end(), [type, factoryNum](const auto& c) {
           return c->CustomDevice && c->CustomDevice->DeviceType() == type &&
                  c->CustomDevice->FactoryNum == factoryNum;
         }) == 1;
}

void TccnConnectionList::SetUIMarks(bool mark) {
  for (auto& item : items_) item->UIMark = mark;
}

void TccnConnectionList::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnConnectionList>(source);
  if (&s == this) return;
  std::string error;
  // A failed load raises Exception with the load's message.
  if (!LoadFromBytes(s.SaveToBytes(sfBinary), sfBinary, &error)) throw Exception(error);
}

void TccnConnectionList::DefineProperties(TccnFiler& filer) {
  // FMaxID is stored so that numbering continues after loading.
  filer.Object("Version", &Version);
  filer.Object("UIParams", &UIParams);
  filer.Integer("FMaxID", FMaxID);
}

TccnPersistent& TccnConnectionList::AddNewItem() {
  // Each item read from a stream starts as a default connection (ConID -1, no objects) and is then
  // filled.
  items_.push_back(std::make_unique<TccnConnection>());
  return *items_.back();
}

void TccnConnectionList::Swap(TccnConnectionList& other) {
  std::swap(FMaxID, other.FMaxID);
  items_.swap(other.items_);
  // TVersionInfo's operator= goes through Assign, which copies only the four numbers, so the
  // versions are exchanged through temporaries and each list's OnLoaded callback stays with that
  // list.
  const TVersionInfo version(Version), loaded(loadedVersion_);
  Version = other.Version;
  loadedVersion_ = other.loadedVersion_;
  other.Version = version;
  other.loadedVersion_ = loaded;
  // The UI widths are exchanged through a temporary using Assign, which copies every width.
  TccnConnectionListUIParams ui;
  ui.Assign(UIParams);
  UIParams.Assign(other.UIParams);
  other.UIParams.Assign(ui);
}
