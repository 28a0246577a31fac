#pragma once
// The file aspect: the identifier of each parameter in a configuration file, and the reading and
// writing of files from and into the working storage.
#include <cstdint>
#include <string>

#include "core/common/Exceptions.h"
#include "core/configfile/FileSections.h"
#include "core/params/DriverStorage.h"

class TDriverElementFile : public TDriverElement {
  K_CLASS_FROM_INDEX(TDriverElementFile, TDriverElement)
 public:
  using TDriverElement::TDriverElement;

  // The stable number that labels the parameter's value in a file: 0..ParameterCount-1.
  int32_t ParameterID() const { return parameterID_; }
  void SetParameterID(int32_t id) {
    if (id < 0 || id >= ParameterCount)
      throw Exception("TDriverElementFile.SetParameterID. Ошибочные входные данные.");
    parameterID_ = id;
  }

 private:
  int32_t parameterID_ = 0;
};

class TCustomDriverFile : public TInternalFilledDriver {
  K_CLASS(TCustomDriverFile, TInternalFilledDriver)
 public:
  TCustomDriverFile(TCustomDriverStorage* storage, TParameters* parameters)
      : TInternalFilledDriver(parameters), storage_(storage) {
    if (storage == nullptr) throw Exception("TCustomDriverFile.Create. Ошибочные входные данные.");
  }
  const TClassRef& ElementClass() const override { return TDriverElementFile::ClassInfo; }

  // The storage whose values are saved and loaded (the working storage).
  TCustomDriverStorage& Storage() const { return *storage_; }

  // Writes the listed parameters' values with the description of the saved subset; false when
  // the file could not be written.
  bool WriteData(const std::string& fileName, const TParametersList* list, const std::string& description) {
    if (list == nullptr) throw Exception("TCustomDriverFile.WriteData. Ошибочные входные данные.");
    return DoWriteData(fileName, *list, description);
  }
  // Loads the file's values into the storage; `list` receives the parameters that got a value.
  // False (and nothing changed) when the file is not a sound configuration file.
  bool ReadData(const std::string& fileName, TParametersList* list, std::string& description) {
    if (list == nullptr) throw Exception("TCustomDriverFile.ReadData. Ошибочные входные данные.");
    return DoReadData(fileName, *list, description);
  }
  bool ReadTitleDataOnly(const std::string& fileName, std::string& description) {
    return DoReadTitleDataOnly(fileName, description);
  }
  // What the last ReadData that succeeded found in the file and did not use.
  const TUnusedFileBytes& LastReadUnused() const { return lastReadUnused_; }

  TDriverElementFile* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementFile*>(ElementOf(parameter, "TCustomDriverFile"));
  }
  TDriverElementFile* ElementAt(int index) const { return static_cast<TDriverElementFile*>(Element(index)); }

 protected:
  virtual bool DoWriteData(const std::string&, const TParametersList&, const std::string&) {
    throw EPseudoAbstract(std::string(ClassName()) + ".DoWriteData");
  }
  virtual bool DoReadData(const std::string&, TParametersList&, std::string&) {
    throw EPseudoAbstract(std::string(ClassName()) + ".DoReadData");
  }
  virtual bool DoReadTitleDataOnly(const std::string&, std::string&) {
    throw EPseudoAbstract(std::string(ClassName()) + ".DoReadTitleDataOnly");
  }
  void SetLastReadUnused(const TUnusedFileBytes& unused) { lastReadUnused_ = unused; }

 private:
  TCustomDriverStorage* storage_;
  TUnusedFileBytes lastReadUnused_;
};
