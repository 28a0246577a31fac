#pragma once
// The configuration file in memory: its title, connection and data sections. The data section
// carries each parameter's value as the raw bytes of its storage element, labelled with the
// parameter's file identifier.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common/ClassRef.h"

class TCustomDriverFile;
class TCustomDriverStorage;
class TParametersList;

// Format constants shared by the writer, the reader and the tests.
constexpr int32_t kTitleSectionID = 1;
constexpr int32_t kConnectionSectionID = 2;
constexpr int32_t kDataSectionID = 3;
constexpr int32_t kFormatVersion = 9;
constexpr int32_t kOldestFormatVersion = 5;
// The checksum covers everything from this offset to the end of the file.
constexpr int kCheckSumStart = 12;
extern const char* const kFormatTitle;

// One parameter record: identifier, index at the time of writing (not used when reading), and a
// copy of the storage element's bytes.
struct TFileParameter {
  int32_t ParameterID = 0;
  int32_t ParameterIndex = 0;
  std::vector<uint8_t> Value;
  int32_t ValueSize() const { return static_cast<int32_t>(Value.size()); }
};

struct TAllFileParameters {
  int32_t Count = 0;
  std::vector<TFileParameter> Parameters;
};

// The title section as read or written.
struct TTitleSectionStructure {
  int32_t SectionID = kTitleSectionID;
  int32_t SectionLength = 0;
  int32_t CheckSum = 0;
  std::string FormatTitle;  // UTF-8
  int32_t FormatVersion = kFormatVersion;
  uint32_t ProgramVersionMS = 0;  // major * 65536 + minor
  uint32_t ProgramVersionLS = 0;  // release * 65536 + build
  std::string Description;        // UTF-8
};

struct TDataSectionStructure {
  int32_t SectionID = kDataSectionID;
  int32_t SectionLength = 0;
  TAllFileParameters Parameters;
};

// How many bytes of a file read the program does not use: after the description in the title
// section, after the last record in the data section (another writer padded them).
struct TUnusedFileBytes {
  size_t AfterDescription = 0;
  size_t AfterRecords = 0;
  size_t Total() const { return AfterDescription + AfterRecords; }
  bool operator==(const TUnusedFileBytes&) const = default;
};
// The work log's line on them (none when there are none).
std::string UnusedFileBytesText(const TUnusedFileBytes& unused);

// The two words of the program's version as written into files, from the project version.
uint32_t ProgramVersionMS();
uint32_t ProgramVersionLS();

class TTitleSection : public TObject {
  K_CLASS(TTitleSection, TObject)
 public:
  virtual const std::string& GetDescription() const;
  virtual void SetDescription(const std::string& description);
};

class TCustomTitleSection : public TTitleSection {
  K_CLASS(TCustomTitleSection, TTitleSection)
 public:
  const std::string& GetDescription() const override { return description_; }
  void SetDescription(const std::string& description) override { description_ = description; }

 private:
  std::string description_;
};

// Reserved in the format; carries nothing.
class TConnectionSection : public TObject {
  K_CLASS(TConnectionSection, TObject)
};

class TCustomConnectionSection : public TConnectionSection {
  K_CLASS(TCustomConnectionSection, TConnectionSection)
};

class TDataSection : public TObject {
  K_CLASS(TDataSection, TObject)
 public:
  // The listed parameters' identifiers and values -> this section (list order).
  void SetDataFromDrivers(const TCustomDriverFile* file, const TCustomDriverStorage* storage,
                          const TParametersList* list);
  // This section's values -> the storage; `list` receives the parameters that got a value.
  void GetDataToDrivers(const TCustomDriverFile* file, TCustomDriverStorage* storage, TParametersList* list);
  // Whether every record of a known identifier fits its parameter's storage element, so that
  // GetDataToDrivers can take the whole section without failing half-way.
  virtual bool FitsDrivers(const TCustomDriverFile* file, const TCustomDriverStorage* storage) const;

  virtual TAllFileParameters& Parameters();
  const TAllFileParameters& Parameters() const { return const_cast<TDataSection*>(this)->Parameters(); }

 protected:
  virtual void DoSetDataFromDrivers(const TCustomDriverFile* file, const TCustomDriverStorage* storage,
                                    const TParametersList* list);
  virtual void DoGetDataToDrivers(const TCustomDriverFile* file, TCustomDriverStorage* storage,
                                  TParametersList* list);
};

class TCustomDataSection : public TDataSection {
  K_CLASS(TCustomDataSection, TDataSection)
 public:
  TAllFileParameters& Parameters() override { return parameters_; }
  using TDataSection::Parameters;
  bool FitsDrivers(const TCustomDriverFile* file, const TCustomDriverStorage* storage) const override;

 protected:
  void DoSetDataFromDrivers(const TCustomDriverFile* file, const TCustomDriverStorage* storage,
                            const TParametersList* list) override;
  void DoGetDataToDrivers(const TCustomDriverFile* file, TCustomDriverStorage* storage,
                          TParametersList* list) override;

 private:
  TAllFileParameters parameters_;
};

// The three sections of one file.
class TFileSections : public TObject {
  K_CLASS(TFileSections, TObject)
 public:
  virtual TConnectionSection* GetConnection() const;
  virtual TDataSection* GetData() const;
  virtual TTitleSection* GetTitle() const;

  // What the last read of a file found and did not use.
  TUnusedFileBytes& Unused() { return unused_; }
  const TUnusedFileBytes& Unused() const { return unused_; }

 protected:
  virtual void InitializeObjects();
  virtual void FinalizeObjects();

 private:
  TUnusedFileBytes unused_;
};

class TCustomFileSections : public TFileSections {
  K_CLASS(TCustomFileSections, TFileSections)
 public:
  TCustomFileSections();
  ~TCustomFileSections() override;
  TCustomFileSections(const TCustomFileSections&) = delete;
  TCustomFileSections& operator=(const TCustomFileSections&) = delete;

  TConnectionSection* GetConnection() const override { return connection_.get(); }
  TDataSection* GetData() const override { return data_.get(); }
  TTitleSection* GetTitle() const override { return title_.get(); }

 protected:
  void InitializeObjects() override;
  void FinalizeObjects() override;

 private:
  std::unique_ptr<TConnectionSection> connection_;
  std::unique_ptr<TDataSection> data_;
  std::unique_ptr<TTitleSection> title_;
};
