// Fuzzes the configuration file reader: any bytes must give a clean refusal or a file that takes
// into the drivers and writes back to the same content. Each input is tried as it is and with its
// checksum made right, so that the fuzzer gets past the checksum into the data section.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "core/configfile/CustomDriverFile.h"
#include "core/configfile/FileWorker.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"

namespace {

struct TModel {
  TModel() { RegisterStandardDrivers(parameters.Drivers()); }
  TParameters parameters;
};

bool SameRecords(const TAllFileParameters& a, const TAllFileParameters& b) {
  if (a.Count != b.Count || a.Parameters.size() != b.Parameters.size()) return false;
  for (size_t i = 0; i < a.Parameters.size(); ++i)
    if (a.Parameters[i].ParameterID != b.Parameters[i].ParameterID ||
        a.Parameters[i].ParameterIndex != b.Parameters[i].ParameterIndex ||
        a.Parameters[i].Value != b.Parameters[i].Value)
      return false;
  return true;
}

void Exercise(TModel& model, std::span<const uint8_t> image) {
  TCustomFileSections title;
  bool titleRead = TCustomFileReader(&title).ReadTitleImage(image);

  TCustomFileSections sections;
  if (!TCustomFileReader(&sections).ReadImage(image)) return;
  if (!titleRead) std::abort();  // a readable file has a readable title

  TCustomDriverFile* file = model.parameters.Drivers().File();
  TCustomDriverStorage* storage = model.parameters.Drivers().WorkingStorage();
  if (sections.GetData()->FitsDrivers(file, storage)) {
    TParametersList list;
    sections.GetData()->GetDataToDrivers(file, storage, &list);
  }

  // What was read writes back to a file that reads to the same content.
  std::vector<uint8_t> rewritten = TCustomFileWriter(&sections).Image();
  TCustomFileSections again;
  if (!TCustomFileReader(&again).ReadImage(rewritten)) std::abort();
  if (again.GetTitle()->GetDescription() != sections.GetTitle()->GetDescription()) std::abort();
  if (!SameRecords(again.GetData()->Parameters(), sections.GetData()->Parameters())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TModel model;
  std::span<const uint8_t> input(data, size);
  Exercise(model, input);
  if (size >= static_cast<size_t>(kCheckSumStart)) {
    std::vector<uint8_t> fixed(data, data + size);
    int32_t sum = FileCheckSum(std::span<const uint8_t>(fixed).subspan(kCheckSumStart));
    std::memcpy(fixed.data() + 8, &sum, 4);
    Exercise(model, fixed);
  }
  return 0;
}
