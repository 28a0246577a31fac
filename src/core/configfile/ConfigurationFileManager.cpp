/*
 * Provides the configuration file manager's base and the custom manager built on it. Every base
 * method throws EPseudoAbstract with the class and method name, so a subclass must override each
 * one it uses. The custom manager owns one TCustomFileSections for its whole lifetime. Each read
 * or write builds a fresh reader or writer over those sections for that single call, so the
 * sections persist between calls while the workers do not.
 */
#include "core/configfile/ConfigurationFileManager.h"

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/configfile/FileWorker.h"

TFileSections* TConfigurationFileManager::GetFileSections() const {
  throw EPseudoAbstract(std::string(ClassName()) + ".GetFileSections");
}

bool TConfigurationFileManager::DoReadFile(const std::string&) {
  throw EPseudoAbstract(std::string(ClassName()) + ".DoReadFile");
}

bool TConfigurationFileManager::DoWriteFile(const std::string&) {
  throw EPseudoAbstract(std::string(ClassName()) + ".DoWriteFile");
}

bool TConfigurationFileManager::DoReadTitleDataOnly(const std::string&) {
  throw EPseudoAbstract(std::string(ClassName()) + ".DoReadTitleDataOnly");
}

void TConfigurationFileManager::InitializeObjects() {
  throw EPseudoAbstract(std::string(ClassName()) + ".InitializeObjects");
}

void TConfigurationFileManager::FinalizeObjects() {
  throw EPseudoAbstract(std::string(ClassName()) + ".FinalizeObjects");
}

// During this constructor the object's dynamic type is this class, so its own InitializeObjects
// runs; a further subclass's override would not run here.
TCustomConfigurationFileManager::TCustomConfigurationFileManager() { InitializeObjects(); }

TCustomConfigurationFileManager::~TCustomConfigurationFileManager() { FinalizeObjects(); }

void TCustomConfigurationFileManager::InitializeObjects() {
  // A second initialization fails the precondition instead of silently discarding the sections
  // already held.
  CheckPreConditions(sections_ == nullptr, "TCustomConfigurationFileManager.InitializeObjects");
  sections_ = std::make_unique<TCustomFileSections>();
}

void TCustomConfigurationFileManager::FinalizeObjects() { sections_.reset(); }

bool TCustomConfigurationFileManager::DoReadFile(const std::string& fileName) {
  return TCustomFileReader(sections_.get()).ReadFile(fileName);
}

bool TCustomConfigurationFileManager::DoWriteFile(const std::string& fileName) {
  return TCustomFileWriter(sections_.get()).WriteFile(fileName);
}

bool TCustomConfigurationFileManager::DoReadTitleDataOnly(const std::string& fileName) {
  return TCustomFileReader(sections_.get()).ReadTitleOnly(fileName);
}
