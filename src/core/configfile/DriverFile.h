#pragma once
// The file driver: every parameter's file identifier, and saving and loading configuration files
// through the working storage.
#include "core/configfile/CustomDriverFile.h"

class TDriverFileIndividualFactory : public TCustomDriverFile {
  K_CLASS(TDriverFileIndividualFactory, TCustomDriverFile)
 public:
  using TCustomDriverFile::TCustomDriverFile;
};

class TDriverFileRelativeFactory : public TDriverFileIndividualFactory {
  K_CLASS(TDriverFileRelativeFactory, TDriverFileIndividualFactory)
 public:
  using TDriverFileIndividualFactory::TDriverFileIndividualFactory;
};

class TDriverFileIECHelperFactory : public TDriverFileRelativeFactory {
  K_CLASS(TDriverFileIECHelperFactory, TDriverFileRelativeFactory)
 public:
  using TDriverFileRelativeFactory::TDriverFileRelativeFactory;
};

class TDriverFileReadWrite : public TDriverFileIECHelperFactory {
  K_CLASS(TDriverFileReadWrite, TDriverFileIECHelperFactory)
 public:
  using TDriverFileIECHelperFactory::TDriverFileIECHelperFactory;

  // Creates the parameter's file element (replacing one it had) with the identifier.
  TDriverElementFile* CreateFileElement(const TIndexedParameter* parameter, int32_t id);

 protected:
  bool DoWriteData(const std::string& fileName, const TParametersList& list,
                   const std::string& description) override;
  // The whole file is checked, each record of a known identifier against its parameter's storage
  // size included, before the first value reaches the storage: a file that fails anywhere
  // changes nothing.
  bool DoReadData(const std::string& fileName, TParametersList& list, std::string& description) override;
  bool DoReadTitleDataOnly(const std::string& fileName, std::string& description) override;
};

class TDriverFile : public TDriverFileReadWrite {
  K_CLASS(TDriverFile, TDriverFileReadWrite)
 public:
  using TDriverFileReadWrite::TDriverFileReadWrite;

  // Assigns every identifier: the old parameters 0..26563 in index order, then the new ones in
  // the order of TNewParametersList.
  void FillElements() override;

  // The identifiers are assigned as a whole; the group fills add nothing.
#define KONFIG_X(name) \
  void Fill##name() override {}
  KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X
};
