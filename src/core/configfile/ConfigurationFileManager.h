#pragma once
// The configuration file manager: owns the sections of one file and reads or writes them.
#include <memory>
#include <string>

#include "core/configfile/FileSections.h"

class TConfigurationFileManager : public TObject {
  K_CLASS(TConfigurationFileManager, TObject)
 public:
  virtual TFileSections* GetFileSections() const;
  virtual bool DoReadFile(const std::string& fileName);
  virtual bool DoWriteFile(const std::string& fileName);
  virtual bool DoReadTitleDataOnly(const std::string& fileName);

 protected:
  virtual void InitializeObjects();
  virtual void FinalizeObjects();
};

class TCustomConfigurationFileManager : public TConfigurationFileManager {
  K_CLASS(TCustomConfigurationFileManager, TConfigurationFileManager)
 public:
  TCustomConfigurationFileManager();
  ~TCustomConfigurationFileManager() override;
  TCustomConfigurationFileManager(const TCustomConfigurationFileManager&) = delete;
  TCustomConfigurationFileManager& operator=(const TCustomConfigurationFileManager&) = delete;

  TFileSections* GetFileSections() const override { return sections_.get(); }
  // False for a file that is missing, unreadable or not a sound configuration file; the sections
  // then keep what they held.
  bool DoReadFile(const std::string& fileName) override;
  // False when the file could not be written; an existing file is then left as it was.
  bool DoWriteFile(const std::string& fileName) override;
  bool DoReadTitleDataOnly(const std::string& fileName) override;

 protected:
  void InitializeObjects() override;
  void FinalizeObjects() override;

 private:
  std::unique_ptr<TFileSections> sections_;
};
