#pragma once
// The user's list of connections: numbering, order, queries, and its stored forms (the component
// stream of TccnConnectionListWrapper, compact or text) in memory, in streams and in files.
#include <compare>
#include <functional>
#include <iosfwd>

#include "core/connections/Connection.h"

// The version of the list format: major.minor.release.build.
class TVersionInfo : public TccnPersistent {
  CCN_CLASS(TVersionInfo, TccnPersistent)
 public:
  TVersionInfo() = default;
  TVersionInfo(uint8_t major, uint8_t minor, uint8_t release, uint32_t build)
      : Major(major), Minor(minor), Release(release), Build(build) {}
  TVersionInfo(const TVersionInfo& other)
      : TccnPersistent(),
        Major(other.Major),
        Minor(other.Minor),
        Release(other.Release),
        Build(other.Build) {}
  TVersionInfo& operator=(const TVersionInfo& other) {
    Assign(other);
    return *this;
  }

  uint8_t Major = 0;
  uint8_t Minor = 0;
  uint8_t Release = 0;
  uint32_t Build = 0;
  // Called right after the numbers have been read from a stream.
  std::function<void()> OnLoaded;

  // "major.minor.release", followed by "." and the build only when the build is below 21.
  std::string Text() const;
  // Compares by major, minor, release, then build.
  std::strong_ordering operator<=>(const TVersionInfo& other) const;
  bool operator==(const TVersionInfo& other) const { return (*this <=> other) == 0; }

  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

// The version this program writes, and the oldest whose Orbis addresses need no upgrade.
const TVersionInfo& CurrentConnectionListVersion();
const TVersionInfo& FirstVersionWithDeviceAddress();

// Widths in pixels of the list's tree and grid, stored with the list.
class TccnDeviceTreeViewParams : public TccnPersistent {
  CCN_CLASS(TccnDeviceTreeViewParams, TccnPersistent)
 public:
  int32_t Width = 130;
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnConnectionGridParams : public TccnPersistent {
  CCN_CLASS(TccnConnectionGridParams, TccnPersistent)
 public:
  int32_t StatusColWidth = 20;
  int32_t DevTypeColWidth = 180;
  int32_t DevProtocolColWidth = 70;
  int32_t ConModeColWidth = 100;
  int32_t ConModeParamColWidth = 185;
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnConnectionListUIParams : public TccnPersistent {
  CCN_CLASS(TccnConnectionListUIParams, TccnPersistent)
 public:
  TccnDeviceTreeViewParams DeviceTreeViewParams;
  TccnConnectionGridParams ConnectionGridParams;
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

// The stored forms: 0 reads either, 1 is the compact form, 2 the text form.
enum TccnStreamFormat : int { sfAny = 0, sfBinary = 1, sfText = 2 };

class TccnConnectionList : public TccnPersistent, public TccnCollection {
  CCN_CLASS(TccnConnectionList, TccnPersistent)
 public:
  TccnConnectionList();
  ~TccnConnectionList() override;
  TccnConnectionList(const TccnConnectionList&) = delete;
  TccnConnectionList& operator=(const TccnConnectionList&) = delete;

  TVersionInfo Version;
  TccnConnectionListUIParams UIParams;

  // The highest number given so far (-1 for a new list).
  int32_t MaxID() const { return FMaxID; }
  // The version of the list last loaded.
  const TVersionInfo& LoadedVersion() const { return loadedVersion_; }

  int Count() const { return static_cast<int>(items_.size()); }
  // The item at a position; null past the end.
  TccnConnection* Items(int index) const;
  // The item with this number; null when none.
  TccnConnection* FindItem(int32_t conID) const;

  // Gives the connection the next number and appends a copy of it; returns the new item.
  TccnConnection& AddConnection(TccnConnection& connection);
  // Assigns the connection to the item with its number; false when there is none.
  bool UpdateConnection(const TccnConnection& connection);
  // False when no item has the number. Numbers are never given again.
  bool DeleteConnection(int32_t conID);
  void Clear();
  // By device type, FactoryNum, protocol type, connection-mode type and ConID; a connection without
  // one of its objects comes before those that have it.
  void Sort();

  bool HasDeviceType(TDeviceType type) const;
  bool HasDevice(TDeviceType type, int32_t factoryNum) const;
  bool HasSingleDeviceType(TDeviceType type) const;
  bool HasSingleDevice(TDeviceType type, int32_t factoryNum) const;
  void SetUIMarks(bool mark);

  // Through the compact stored form.
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
  TccnCollection* AsCollection() override { return this; }
  int ItemCount() const override { return Count(); }
  TccnPersistent& ItemAt(int index) override { return *items_.at(static_cast<size_t>(index)); }
  TccnPersistent& AddNewItem() override;

  // Stored forms. Saving in a format other than 1 or 2 raises Exception (a programming error).
  // A load that fails leaves the list exactly as it was and gives false with the message in
  // `error`; a load that succeeds replaces the list's connections, numbering and widths.
  std::string SaveToBytes(TccnStreamFormat format) const;
  bool LoadFromBytes(std::string_view bytes, TccnStreamFormat format, std::string* error = nullptr);
  // From the stream's position to its end.
  bool SaveToStream(std::ostream& stream, TccnStreamFormat format) const;
  bool LoadFromStream(std::istream& stream, TccnStreamFormat format, std::string* error = nullptr);
  // The file is created or replaced.
  bool SaveToFile(const std::string& path, TccnStreamFormat format, std::string* error = nullptr) const;
  bool LoadFromFile(const std::string& path, TccnStreamFormat format, std::string* error = nullptr);

  // Exchanges the whole content of two lists.
  void Swap(TccnConnectionList& other);

 private:
  int32_t FMaxID = -1;
  TVersionInfo loadedVersion_;
  std::vector<std::unique_ptr<TccnConnection>> items_;

  // Reads the compact form into this (new, empty) list; raises EComponentStreamError.
  void ReadCompact(std::string_view bytes);
};

// The holder whose stream is the stored list.
class TccnConnectionListWrapper : public TccnPersistent {
  CCN_CLASS(TccnConnectionListWrapper, TccnPersistent)
 public:
  TccnConnectionList* ConnectionList = nullptr;
  void DefineProperties(TccnFiler& filer) override { filer.Object("ConnectionList", ConnectionList); }
};

// The list's own files.
// "Файлы списков подключений (*.ccnn)|*.ccnn|Все файлы (*.*)|*.*"
extern const char* const kConnectionListFileFilter;
// "Подключения_" and the executable's file name with its extension replaced by ".ccnn".
std::string ConnectionListFileSuggestedName(std::string_view executableName);
// The text form for a file name matching "*_txt.??*" (without regard to case), else the compact one.
TccnStreamFormat ConnectionListFileFormat(std::string_view path);
