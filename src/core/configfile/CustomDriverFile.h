#pragma once
// The file aspect: the identifier of each parameter in a configuration file, and the reading and
// writing of files from and into the working storage.
#include <string>

#include "common/Exceptions.h"
#include "params/DriverStorage.h"

class TDriverElementFile : public TDriverElement {
  K_CLASS(TDriverElementFile, TDriverElement)
 public:
  using TDriverElement::TDriverElement;
};

class TCustomDriverFile : public TInternalFilledDriver {
  K_CLASS(TCustomDriverFile, TInternalFilledDriver)
 public:
  TCustomDriverFile(TCustomDriverStorage* storage, TParameters* parameters)
      : TInternalFilledDriver(parameters), storage_(storage) {}
  const TClassRef& ElementClass() const override { return TDriverElementFile::ClassInfo; }

  TCustomDriverStorage& Storage() const { return *storage_; }

  bool WriteData(const std::string& fileName, const TParametersList* list,
                 const std::string& description) {
    if (list == nullptr) throw Exception("TCustomDriverFile.WriteData. Ошибочные входные данные.");
    return DoWriteData(fileName, *list, description);
  }
  bool ReadData(const std::string& fileName, TParametersList* list, std::string& description) {
    if (list == nullptr) throw Exception("TCustomDriverFile.ReadData. Ошибочные входные данные.");
    return DoReadData(fileName, *list, description);
  }
  bool ReadTitleDataOnly(const std::string& fileName, std::string& description) {
    return DoReadTitleDataOnly(fileName, description);
  }

  TDriverElementFile* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementFile*>(ElementOf(parameter, "TCustomDriverFile"));
  }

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

 private:
  TCustomDriverStorage* storage_;
};
